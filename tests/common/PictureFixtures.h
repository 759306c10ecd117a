// PictureFixtures: what the picture tests run to make and check their files (shell
// commands, Python scripts with PIL and olefile) and projects made of a photograph's bytes.
// The pictures themselves come from zkv_test_pictures (TestPictures.h); the file helpers
// (FileBytes.h) come with this header.
#pragma once

#include <filesystem>
#include <string>

#include "common/FileBytes.h"

class TempFolder;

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
