// ReportHooks: points the crater report at a test folder and records the report windows
// it would show, for one scope; the program's output comes back afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/frame/CraterReportOutput.h"

class ReportHooks {
public:
    ReportHooks(const std::filesystem::path& folder, const std::string& separator) : saved_(CraterReports()) {
        CraterReports() = {
            [folder] { return folder; },
            [separator] { return separator; },
            [this](const std::filesystem::path& p) { shown.push_back(p); },
        };
    }
    ~ReportHooks() { CraterReports() = saved_; }
    ReportHooks(const ReportHooks&) = delete;
    ReportHooks& operator=(const ReportHooks&) = delete;

    std::vector<std::filesystem::path> shown;

private:
    CraterReportOutput saved_;
};
