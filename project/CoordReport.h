// The 3-D coordinate report of one plan: its numbered nodes and camera stations, then the
// 3-D and plane lengths of its dimension lines, as windows-1251 text with CR LF line ends.
// Free functions over a plan manager; the caller owns the plan and the output.
#pragma once

#include <iosfwd>
#include <string>

class Manag;

// The report as UTF-8 lines joined by CR LF.
std::string CoordReportText(const Manag& plan);
// The report's windows-1251 bytes written to `out`.
void WriteCoordReport(const Manag& plan, std::ostream& out);
