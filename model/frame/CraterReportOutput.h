// CraterReportOutput: where the crater wizard writes its report and how the report is shown:
// the folder (the home folder), the decimal separator of its numbers (the user's locale's)
// and the report window. The window is the crater wizard's own, which it installs when none
// is; tests replace all three for a scope.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct CraterReportOutput {
    std::function<std::filesystem::path()> folder;
    std::function<std::string()> decimalSeparator;
    std::function<void(const std::filesystem::path&)> show;  // empty until the wizard installs its window
};

// The program's one output of crater reports.
CraterReportOutput& CraterReports();
