// JpegWarnings: the one rule on which of libjpeg's warnings cost no pixel, for every decoder
// that meets them: ours by their code, libtiff's JPEG codec by the text it passes on.
#pragma once

#include <optional>
#include <string_view>

// Whether the libjpeg warning (a JWRN_ code) leaves every pixel as written: scan parameters
// a sequential file cannot have (its decoder ignores them, and real files carry zeros
// there).
bool JpegWarningCostsNoPixel(int code);

// The code of the libjpeg message that `text` was formatted from; none for any other text.
std::optional<int> JpegMessageCode(std::string_view text);
