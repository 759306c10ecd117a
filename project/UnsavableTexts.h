// UnsavableTexts: the texts a project file cannot hold whole. The file stores its texts in
// windows-1251, which writes a character it lacks as "?"; before a save does that, the
// user is told which characters of which texts, and may go back to change them.
#pragma once

#include <string>
#include <vector>

#include "project/PlanXml.h"

class CommonData;
class MapNode;
class ManagList;
struct ProjectScene;

// One text the user typed that holds characters windows-1251 lacks.
struct UnsavableText {
    std::string name;     // as the user knows the text: "Заметки", "Описание узла 3", ...
    std::u32string chars;  // the characters the file lacks, each once, in text order
};

// The notes, the descriptions of the nodes (on the photographs and the plans) and the
// labels that hold such characters, each named once, in that order.
std::vector<UnsavableText> FindUnsavableTexts(const CommonData& data, const ManagList& photos, const PlanSet& plans);

// The question asked before a windows-1251 file is written: the characters of each text
// (at most a dozen texts named), and whether to write them as "?". `file` names the file
// in the genitive ("файла проекта", "файла DXF"), `goOn` asks to go on ("Сохранить так?").
std::string UnsavableTextsQuestion(const std::vector<UnsavableText>& texts, const std::string& file = "файла проекта",
                                   const std::string& goOn = "Сохранить так?");

// A node's description as the node dialog titles its node: "Описание узла 3", "Описание
// точки съемки 2", "Описание вершины A".
std::string NodeDescriptionName(const MapNode& node);

// True when every text fits the file, or the user answers that the save goes on with the
// characters written as "?"; false: the user goes back (the save must not start).
bool UnsavableTextsAccepted(const ProjectScene& scene);
