/*
 * Turns the solver's current camera values into tab-separated lines and saves them as one file.
 * The writer builds the text itself, so a caller supplies just the solver, a folder and a string
 * for the failure message.
 */
#include "photogrammetry/CalibPrintout.h"

#include <fstream>
#include <system_error>

#include "photogrammetry/OrientSolver.h"
#include "platform/host/DurableFile.h"
#include "platform/text/Numbers.h"

namespace {

std::string CannotWrite(const std::filesystem::path& file) {
    return "Не удается записать файл " + file.string() + ".";
}

}  // namespace

std::string CalibPrintoutText(const OrientSolver& solver) {
    const std::pair<const char*, double> lines[] = {
        {"diag", solver.diag},     {"focus", solver.focus}, {"xf", solver.xf}, {"yf", solver.yf},
        {"distor", solver.radialDistortion}, {"xm", solver.xm},       {"ym", solver.ym},
    };
    std::string text;
    for (const auto& [name, value] : lines) text += std::string(name) + "\t" + FormatG(value) + "\r\n";
    return text;
}

std::optional<std::filesystem::path> WriteCalibPrintout(const OrientSolver& solver,
                                                        const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path target = folder / kCalibPrintoutName;
    if (!WriteFileDurably(target, CalibPrintoutText(solver))) {
        // Only a failure assigns error; after a success it still holds whatever the caller had in
        // it, so test the returned optional.
        error = CannotWrite(target);
        return std::nullopt;
    }
    return target;
}
