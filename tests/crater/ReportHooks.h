// ReportHooks: points the wizard's report at a test folder and records the report windows
// it would show, for one scope; the program's hooks come back afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "crater/ui/VoronkaDlg.h"

class ReportHooks {
public:
    ReportHooks(const std::filesystem::path& folder, const std::string& separator)
        : folder_(VoronkaDlg::reportFolder), separator_(VoronkaDlg::decimalSeparator), show_(VoronkaDlg::showReport) {
        VoronkaDlg::reportFolder = [folder] { return folder; };
        VoronkaDlg::decimalSeparator = [separator] { return separator; };
        VoronkaDlg::showReport = [this](const std::filesystem::path& p) { shown.push_back(p); };
    }
    ~ReportHooks() {
        VoronkaDlg::reportFolder = folder_;
        VoronkaDlg::decimalSeparator = separator_;
        VoronkaDlg::showReport = show_;
    }
    ReportHooks(const ReportHooks&) = delete;
    ReportHooks& operator=(const ReportHooks&) = delete;

    std::vector<std::filesystem::path> shown;

private:
    decltype(VoronkaDlg::reportFolder) folder_;
    decltype(VoronkaDlg::decimalSeparator) separator_;
    decltype(VoronkaDlg::showReport) show_;
};
