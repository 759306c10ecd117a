// Opening a project file: the settings, every stored photograph with its picture and
// measuring object, the fit, the notes and the plans. Stateless; the caller owns the scene.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "project/ProjectFileScene.h"

class Manag;
class ManagList;
class PlanDocument;
class StgFile;
struct OpenLosses;

// Reads the photograph header ("BmpRect": name, filePath, titleName, bOrientChange,
// orientNumber, rotCount) and the measuring object from the photograph's loaded document.
// Throws Err for an empty document or a measuring-object number outside 1..6. Returns the
// names of the header's values that are numbers out of their range: a "rotCount" outside
// -3..3 leaves the picture unturned.
std::vector<std::string> ReadHeaderXml(Manag& photo);

// Opens the project at `path` into a freshly reset scene: settings, photographs with their
// pictures and measuring objects, the fit, nodes and lines, notes, plans, placements on
// the general plan. False after a message when the file cannot be opened, or when its
// settings cannot be read and it holds no photograph stream. Every "xml"N stream the file
// holds is tried, in the order of N, whatever the stored count says; what cannot be read
// is passed over and named in one message at the end: settings that are missing or hold
// no "Xml3Data", a "ManagCount" that is missing, no count or below the streams present,
// the photographs missing below the highest stream or unreadable, a "Plan" stream that is
// missing, unreadable, empty or cut short (the plans keep what was read), plan objects no
// plan took, notes that are there but cannot be read, stereo marks of photographs read
// whose partner was not. The messages
// the readers and fits would show on their own join that one message. A file the program
// wrote opens without a message.
bool OpenProject(ProjectScene& scene, const std::string& path);

// Of these photographs (in set order), the first and the last with a measuring object
// and a stitching line go into the photograph views, the smaller photograph number on the
// left, and the plans are joined again from their lines. Nothing without two such.
void ShowStitchedPair(ManagList& photos, const std::vector<Manag*>& among);

// Reads the stored photographs `numbers` (ascending; "xml"N and its picture, turned by its
// rotCount), each into the manager of its slot in `photos` (ManagList::ManagForSlot), with
// the pictures decoded on `threads` threads at once (0: one per core, 1: serially on this
// thread); managers, pictures and order come out as from one-by-one reading. `read` runs
// on each photograph read whole, with its N, in order of N. Returns the numbers N whose
// stream, header or picture could not be read, ascending (their managers keep what was
// read). A picture read only partly still counts as read; with `losses`, those are noted
// in its partlyRead and the numbers not read for lack of memory in its noMemory.
std::vector<int> ReadStoredPhotos(StgFile& stg, ManagList& photos, const std::vector<int>& numbers,
                                  const std::function<void(Manag&, int)>& read, int threads = 0,
                                  OpenLosses* losses = nullptr);

// Names in `losses` the stored values that held no finite number, or text after it, or
// that were missing, and the elements no reader took: those of every photograph's document
// (numbered in set order; elements only of those with their picture) and of the plans'
// document when given.
void NoteUnreadValues(OpenLosses& losses, const ManagList& photos, const PlanDocument* plans);

inline constexpr const char* kOpenFailedMessage = "Файл открыт другим приложением или поврежден.";

// Opens the project file at `path` for an open or a merge; false after the message below
// when it cannot be opened.
bool OpenProjectFile(StgFile& stg, const std::string& path);

// The message of an open or merge whose file could not be opened: the sentence above,
// then the reason the storage gave.
std::string OpenFailedMessage(const std::string& reason);
inline constexpr const char* kBadOrientNumber = "Неверный номер объекта измерения";
