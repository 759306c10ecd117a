// ProjectFile: writes a whole project into one compound file ("commonData", "Plan",
// "info", then "xml"N and the picture of every photograph with an image, then the plans'
// pictures). A stateless helper of the project settings; the caller owns everything.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "project/ProjectFileScene.h"

class BmpRect;
class CommonData;
class Manag;
class ManagList;

// What a save takes beyond the settings.
struct ProjectContent {
    ManagList* photos = nullptr;
    // The plans placed on the general plan, in its order (for the "multiMo" placements).
    std::vector<const Manag*> subPlans;
    // The text of the "Plan" stream; may throw Err, which fails the save.
    std::function<std::string()> plansXml;
    // The pictures of the plans' fragments and vehicles, in plan order.
    std::vector<BmpRect*> planPictures;
    // Filled by the save: the streams written, in write order.
    std::vector<std::string> writtenStreams;
};

// The document text of one photograph: the header element "BmpRect", then every object
// of its list 1.
std::string PhotoXmlText(Manag& photo);

// Makes the picture keys of different images distinct (the later image gets a new key)
// before anything that names them is written. One image used twice keeps one key.
void SettlePictureKeys(const std::vector<BmpRect*>& pictures);

// Writes the project to `path`. True when the file was written completely; then the
// project's path becomes `path`. On any failure the message is shown, the previous file
// and the project's path stay as they were, and the result is false.
bool SaveProject(CommonData& data, ProjectContent& content, const std::string& path);

// Writes the scene's project to `path`: the photographs, the plans' drawings ("Plan") and
// the pictures of the plans' fragments and vehicles. `subPlans`: the plans placed on the
// general plan, in its order. As SaveProject above.
bool SaveProject(ProjectScene& scene, const std::string& path, const std::vector<const Manag*>& subPlans = {});

