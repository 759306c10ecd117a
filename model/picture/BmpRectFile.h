// BmpRectFile: a picture that asks the user for a picture file as it is made (the
// picture-from-a-file drawing tool). Owned like any shape by its manager's list.
#pragma once

#include "model/picture/BmpRect.h"

class BmpRectFile : public BmpRect {
public:
    // Opens the file chooser through the host; a cancelled choice leaves the picture
    // empty, an empty path is reported ("Неправильный путь").
    BmpRectFile();
    ShapeKind Kind() const override { return ShapeKinds::BmpRectFile; }
};
