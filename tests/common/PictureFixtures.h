// PictureFixtures: what the picture tests run to make and check their files (shell
// commands, Python scripts with PIL and olefile); the projects made of a photograph's
// bytes come with the picture routes (PictureRoutes.h).
// The pictures themselves come from zkv_test_pictures (TestPictures.h); the file helpers
// (FileBytes.h) come with this header.
#pragma once

#include <filesystem>
#include <string>

#include "common/FileBytes.h"

// Runs a shell command; returns its exit status and puts stdout and stderr into output.
int RunCommand(const std::string& command, std::string& output);

// Runs a Python script with the system interpreter that has PIL; its first argument is
// `argument`. Returns the exit status; output gets what it printed.
int RunPythonScript(const std::filesystem::path& folder, const std::string& script, const std::string& argument,
                    std::string& output);
