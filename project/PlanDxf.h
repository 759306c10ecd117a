// PlanDxf: the plan on show as an ASCII DXF drawing of release AC1006: its nodes and
// camera stations as points with their labels as texts, the measuring triangle and the
// drawing's lines as lines, on the layers POINTS, TEXT and LINES. windows-1251 text, declared
// in the header (ANSI_1251) so that readers take the labels as written, with CR LF line
// ends and C-locale numbers. Free functions over a plan manager.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "project/UnsavableTexts.h"

class Manag;

// The file's bytes; `textHeight` is the height of the labels (the point size is a quarter
// of it).
std::string PlanDxfBytes(const Manag& plan, double textHeight);

// Writes the file through a temporary renamed into place; "" on success, else the message
// to show (the old file then stays).
std::string ExportDxf(const Manag& plan, const std::filesystem::path& target, double textHeight);

// The labels the file would hold with "?" in place of characters windows-1251 lacks, each
// named as the user knows its text ("Описание узла 3"), in the order the file writes them.
std::vector<UnsavableText> DxfUnwritableLabels(const Manag& plan);

// True when every label fits the file, or the user answers that the export goes on with
// the characters written as "?"; false: the user goes back and no file is to be written.
bool DxfLabelsAccepted(const Manag& plan);
