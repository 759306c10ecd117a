// CalibPrintout: the text file "калиб.txt" with the seven camera values, written into the
// user's Documents folder for the calibration dialog's print button. Plain functions.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class OrientSolver;

inline constexpr const char* kCalibPrintoutName = "калиб.txt";

// Seven lines "diag\t0.0072\r\n" ... "ym\t0\r\n": diag, focus, xf, yf, distor, xm, ym in
// the C locale's "%g" form.
std::string CalibPrintoutText(const OrientSolver& solver);

// Writes the text to folder / "калиб.txt" through a temporary file renamed over the old
// one. The written path, or none (with `error` set to the message to show) on failure.
std::optional<std::filesystem::path> WriteCalibPrintout(const OrientSolver& solver,
                                                        const std::filesystem::path& folder, std::string& error);
