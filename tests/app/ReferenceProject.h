// ReferenceProject: the project file the table tests damage one way at a time, saved by the
// program from the measured synthetic scene (two photographs with marks and a photograph
// dimension, plan lines, a plan dimension and a label, notes), and the reading of a copy
// through the project reader on the main window's own scene.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "project/ProjectFileScene.h"

inline const std::string kPartly = "Файл прочитан не полностью.";

// What an open or merge loaded, list by list: the photographs with a picture, then per
// photograph (in set order) its marks and its list 1, then each plan's drawing.
struct Loaded {
    std::size_t photos = 0;
    std::vector<std::size_t> marks, photoObjects, planObjects;
    bool operator==(const Loaded&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Loaded& l);
Loaded LoadedIn(CMainFrame& frame);

// The dimensions on the photographs and plans whose value is no number ("nan" on show).
std::size_t DimensionsWithoutValue(CMainFrame& frame);

// The frame's own scene, as its project commands use it, without the steps of the views.
ProjectScene SceneOf(CMainFrame& frame);

// An open or a merge of a copy into the reset frame, with its messages.
struct Outcome {
    Loaded loaded;
    std::vector<std::string> messages;
    bool asksOnSave = false;       // the first save over the file would ask
    std::size_t withoutValue = 0;  // dimensions showing no number
    bool NamesLoss() const { return !messages.empty() && messages.front().starts_with(kPartly); }
};

enum class Route { Open, Merge };

Outcome ReadThrough(SceneProgram& program, Route route, const std::filesystem::path& file);

// The measured scene with its objects, saved as `file`.
void SaveReference(SceneProgram& program, const std::filesystem::path& file);

// The reference copied to `file` and its streams rewritten in place by another
// compound-file writer (olefile): it opens without a word.
void ExpectRewrittenCopyOpensSilently(SceneProgram& program, const std::filesystem::path& reference,
                                      const std::filesystem::path& file);

// `file` opened through "Открыть" into the reset frame: the one message names a loss.
void OpenThroughMenuNamingLoss(SceneProgram& program, const std::filesystem::path& file);
