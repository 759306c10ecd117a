// Opening a project file: the settings, every stored photograph with its picture and
// measuring object, the fit, the notes and the plans. Stateless; the caller owns the scene.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CameraBase;
class CommonData;
class Manag;
class ManagList;
struct CameraSettings;

// The parts of an open that other layers do; an empty hook is skipped.
struct ProjectOpenHooks {
    // Fits every photograph of the set (and numbers those with a measuring object).
    std::function<void(ManagList& photos)> fitAll;
    // The nodes, mono ground points and lines of the photographs, after the fit;
    // `skipped` lists the stream numbers that could not be read.
    std::function<void(ManagList& photos, const std::vector<int>& skipped)> readObjects;
    // Hands the "Plan" text to the plans. An Err ends the plans' reading.
    std::function<void(const std::string& plansText)> loadPlans;
};

// Reads the photograph header ("BmpRect": name, filePath, titleName, bOrientChange,
// orientNumber, rotCount) and the measuring object from the photograph's loaded document.
// Throws Err for an empty document or a measuring-object number outside 1..6.
void ReadHeaderXml(Manag& photo);

// Opens the project at `path` into a freshly reset scene. False after a message when the
// file cannot be opened or its settings cannot be read. Photographs that cannot be read
// are skipped, and one message then says which; unreadable notes or plans are passed over.
bool OpenProject(CommonData& data, ManagList& photos, CameraSettings& camera, const CameraBase* base,
                 const std::filesystem::path& dataFolder, const std::string& path, const ProjectOpenHooks& hooks);

inline constexpr const char* kOpenFailedMessage = "Файл открыт другим приложением или поврежден.";
inline constexpr const char* kBadOrientNumber = "Неверный номер объекта измерения";
