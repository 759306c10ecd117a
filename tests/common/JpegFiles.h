// JpegFiles: JPEG photographs of a GradientBitmap written at run time, as files and as the
// stream bytes a loaded picture keeps.
#pragma once

#include <filesystem>
#include <string>

#include "model/picture/PictureDecodeJobs.h"

class TempFolder;

// Writes a width x height gradient as the JPEG `name` in `dir` and returns its path; the
// test fails when it cannot be written.
std::filesystem::path MakeJpeg(const TempFolder& dir, const std::string& name, int width, int height);

// The bytes of a width x height gradient JPEG (written as "pic.jpg" in `dir`).
PictureBytes JpegBytes(const TempFolder& dir, int width, int height);
