// CraterReport: the HTML report of a calculated crater ("report.htm" in the user's home
// folder, windows-1251): what goes into it, its text, and writing it. Pure text building
// plus one durable write; showing it is the wizard's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crater/CraterLayer.h"

inline constexpr const char* kCraterReportName = "report.htm";
inline constexpr const char* kNoDataMessage = "Нет данных";

struct CraterReportInput {
    int number = 1;               // the crater's number on its plan
    double computedRadius = 0.0;  // from the nodes
    double computedDepth = 0.0;
    double R = 0.0;               // accepted
    double H = 0.0;
    std::vector<CraterLayer> layers;  // as on the wizard's pages, top first
    // The weight the wizard's last page gives; none where it finds no solution.
    std::optional<double> C;
    double h = 0.0, V = 0.0, P = 0.0;
    std::string photoText;            // the photo set's camera text
    std::filesystem::path dataFolder;  // where the sketches lie
    std::string decimalSeparator = ".";  // the user's, for the numbers written in "%g" form
};

// "&", "<", ">" and '"' as character references.
std::string HtmlEscape(const std::string& text);
// The percent-encoded file URL of a local file.
std::string FileUrl(const std::filesystem::path& path);

// The report's text (UTF-8), lines ended by CR LF.
std::string CraterReportHtml(const CraterReportInput& in);

struct CraterReportWritten {
    std::optional<std::filesystem::path> path;  // the written report; none on failure
    std::string message;                         // why not, for a message box
};
// Writes the report into `folder` as windows-1251 bytes. Accepted R or H of 0 gives
// kNoDataMessage and writes nothing; a failed write keeps any older report and says so.
CraterReportWritten WriteCraterReport(const CraterReportInput& in, const std::filesystem::path& folder);
