// CameraBase: read-only access to the camera database "fotoBase1.xml" of the data
// folder (interior values of each known camera). Loaded once; owned by CommonData.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/xml/XmlDoc.h"

class CameraBase {
public:
    static constexpr const char* kFileName = "fotoBase1.xml";
    static constexpr const char* kMissingMessage =
        "Не найдена база данных по фотокамерам, переустановите программу.";

    // Loads folder / "fotoBase1.xml". A missing, unreadable or empty file, or one that holds
    // no "Camera" element, leaves the base unloaded: the program then shows kMissingMessage
    // and ends.
    explicit CameraBase(const std::filesystem::path& folder);
    CameraBase(const CameraBase&) = delete;
    CameraBase& operator=(const CameraBase&) = delete;

    bool IsLoaded() const { return loaded_; }

    // Sorted by their windows-1251 bytes (as unsigned values), each text once.
    std::vector<std::string> GetMakes() const;
    std::vector<std::string> GetModels(const std::string& make) const;
    std::vector<std::string> GetNumbers(const std::string& make, const std::string& model) const;

    // The first camera of this make, model and number. True only when it has all seven
    // numbers; the outs are written only then.
    bool FindCamera(const std::string& make, const std::string& model, const std::string& number, double& diag,
                    double& f, double& xf, double& yf, double& xm, double& ym, double& distor, bool& main) const;
    // The first camera marked "main" that has a model and a number decides. The three
    // texts are set as the walk meets marked cameras; the numbers only on success.
    bool GetDefaultCamera(std::string& make, std::string& model, std::string& number, double& diag, double& f,
                          double& xf, double& yf, double& xm, double& ym, double& distor) const;

private:
    struct Values {
        double diag = 0, f = 0, xf = 0, yf = 0, xm = 0, ym = 0, distor = 0;
    };
    std::vector<XmlDoc::LineRange> Cameras() const;
    std::string Make(const XmlDoc::LineRange& camera) const;
    bool ReadValues(const XmlDoc::LineRange& camera, Values& values) const;
    bool Has(const XmlDoc::LineRange& camera, const std::string& name) const;

    XmlDoc doc_;
    bool loaded_ = false;
};
