// PictureFixtures: picture files made at run time for the picture tests (Qt-written
// images, images with EXIF blocks written by Python's PIL), and small file helpers.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

class TempFolder;

// A bitmap whose every pixel differs from its neighbours: red follows x, green y.
QImage GradientBitmap(int width, int height);

// Saves `image` in `format` ("JPEG", "PNG", "TIFF", ...); false on failure.
bool SavePicture(const QImage& image, const std::filesystem::path& file, const char* format, int quality = -1);

// The bytes of a real JPEG (Qt-written, 8 x 8 pixels) whose frame header is made to claim
// width x height: a file of some 600 bytes that a decoder trusting the header would give
// width x height x 4 bytes of pixel memory.
std::string ForgedJpeg(int width, int height);

// A GIF of 35 bytes: a logical screen of width x height pixels (at most 65535 each) and
// one image of a single pixel in its corner.
std::string GifScreenWithOnePixel(int width, int height);

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// Runs a shell command; returns its exit status and puts stdout and stderr into output.
int RunCommand(const std::string& command, std::string& output);

// Runs a Python script with the system interpreter that has PIL; its first argument is
// `argument`. Returns the exit status; output gets what it printed.
int RunPythonScript(const std::filesystem::path& folder, const std::string& script, const std::string& argument,
                    std::string& output);

// A project the program saved with two photographs of `photo`'s bytes (files a.jpg and
// b.jpg in the folder), the picture stream of the second then overwritten by olefile with
// `second`, which must be as long as `photo`. Fails the test on any step that fails.
void SaveTwoPhotoProject(const TempFolder& dir, const std::filesystem::path& file, const std::string& photo,
                         const std::string& second);
