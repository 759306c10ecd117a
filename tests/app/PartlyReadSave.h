// PartlyReadSave: "Сохранить" over a project file the frame read only partly, the
// question answered "Отмена".
#pragma once

#include <filesystem>
#include <string>

#include "ProgramRig.h"

// Marks the frame's project changed and saves it over `file` answering the question
// "Отмена": the question comes once and the file keeps `original`. The project stays
// marked changed.
void ExpectCancelledSaveLeavesFile(ProgramRig& rig, const std::filesystem::path& file, const std::string& original);
