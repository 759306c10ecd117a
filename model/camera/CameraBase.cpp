/*
 * Loads the camera document once and answers each query by walking its camera elements again. The
 * constructor settles loaded_, and Cameras() returns an empty list while that flag is clear, so
 * queries on an unloaded base find nothing. The list queries narrow the choice from make to model
 * to number, and the two camera lookups then read the seven interior values. Nothing is cached
 * between calls.
 */
#include "model/camera/CameraBase.h"

#include <algorithm>

#include "platform/Err.h"
#include "platform/text/Codepage.h"

namespace {

// The element's own tag is "Camera" (not a name that merely contains it).
bool OpensCamera(const std::string& line) {
    // The character after the tag decides: "<Camera>" and "<Camera " pass, while "<Cameras>" does
    // not.
    static const std::string tag = "<Camera";
    return line.starts_with(tag) && line.size() > tag.size() && (line[tag.size()] == ' ' || line[tag.size()] == '>');
}

// Sorts by the windows-1251 bytes compared as unsigned values and keeps each text once.
std::vector<std::string> SortedDistinct(std::vector<std::string> texts) {
    std::vector<std::pair<std::string, std::string>> keyed;  // (cp1251 bytes, text)
    // The key is computed before the text is moved, since std::move is only a cast and the move
    // itself happens inside emplace_back.
    for (std::string& t : texts) keyed.emplace_back(Utf8ToCp1251(t), std::move(t));
    // std::string compares its chars as unsigned char.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique drops only neighbours, so the sort has to come first. As the sort is stable, the
    // earliest of several texts with equal bytes is the one kept.
    keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
    std::vector<std::string> out;
    for (auto& k : keyed) out.push_back(std::move(k.second));
    return out;
}

}  // namespace

CameraBase::CameraBase(const std::filesystem::path& folder) {
    if (!doc_.LoadFile(folder / kFileName)) return;
    try {
        // Called only for its exception: an empty document throws Err here.
        doc_.Lines();
        // Must be set before the Cameras() call at the end, which returns nothing while the flag
        // is clear and would leave every base unloaded.
        loaded_ = true;
    } catch (const Err&) {
        loaded_ = false;  // an empty file is no database either
        return;
    }
    // A text that reads but names no camera (random bytes, a root without cameras) would
    // leave every camera list empty and the orientation on made-up values.
    loaded_ = !Cameras().empty();
}

std::vector<XmlDoc::LineRange> CameraBase::Cameras() const {
    if (!loaded_) return {};
    std::vector<XmlDoc::LineRange> cameras = doc_.FindChildren(doc_.Lines(), "Camera");
    std::erase_if(cameras, [](const XmlDoc::LineRange& r) { return !OpensCamera(r.begin->text); });
    return cameras;
}

std::string CameraBase::Make(const XmlDoc::LineRange& camera) const {
    std::string make;
    doc_.GetAttr(camera.begin, "marka", make);
    return make;
}

// Only the success of the read counts; the text itself is dropped.
bool CameraBase::Has(const XmlDoc::LineRange& camera, const std::string& name) const {
    std::string text;
    return doc_.GetText(camera, name, text);
}

bool CameraBase::ReadValues(const XmlDoc::LineRange& camera, Values& v) const {
    // GetNumber stands to the left of && in the loop, so all seven values are tried even after one
    // has failed, and a single failure still makes the result false.
    bool all = true;
    for (const auto& [name, out] : {std::pair{"diag", &v.diag}, std::pair{"f", &v.f}, std::pair{"distor", &v.distor},
                                    std::pair{"xf", &v.xf}, std::pair{"yf", &v.yf}, std::pair{"xm", &v.xm},
                                    std::pair{"ym", &v.ym}})
        all = doc_.GetNumber(camera, name, *out) && all;
    return all;
}

std::vector<std::string> CameraBase::GetMakes() const {
    std::vector<std::string> makes;
    for (const XmlDoc::LineRange& camera : Cameras()) {
        const std::string make = Make(camera);
        // Cameras with an empty make are not offered in the list.
        if (!make.empty()) makes.push_back(make);
    }
    return SortedDistinct(std::move(makes));
}

std::vector<std::string> CameraBase::GetModels(const std::string& make) const {
    std::vector<std::string> models;
    for (const XmlDoc::LineRange& camera : Cameras()) {
        std::string model;
        if (Make(camera) == make && doc_.GetText(camera, "model", model)) models.push_back(model);
    }
    return SortedDistinct(std::move(models));
}

std::vector<std::string> CameraBase::GetNumbers(const std::string& make, const std::string& model) const {
    std::vector<std::string> numbers;
    for (const XmlDoc::LineRange& camera : Cameras()) {
        std::string m, number;
        if (Make(camera) == make && doc_.GetText(camera, "model", m) && m == model &&
            doc_.GetText(camera, "nomer", number))
            numbers.push_back(number);
    }
    return SortedDistinct(std::move(numbers));
}

bool CameraBase::FindCamera(const std::string& make, const std::string& model, const std::string& number,
                            double& diag, double& f, double& xf, double& yf, double& xm, double& ym, double& distor,
                            bool& main) const {
    for (const XmlDoc::LineRange& camera : Cameras()) {
        std::string m, n;
        // The two texts are compared only after both reads succeeded, so a camera lacking a model
        // or number is passed over even when the caller asks for empty ones.
        if (Make(camera) != make || !doc_.GetText(camera, "model", m) || !doc_.GetText(camera, "nomer", n) ||
            m != model || n != number)
            continue;
        // Read into a local first, so that the caller's values stay untouched when one of the
        // numbers is missing.
        Values v;
        // The first match is final: if its numbers are incomplete the search fails, and a later
        // duplicate is not tried.
        if (!ReadValues(camera, v)) return false;
        diag = v.diag, f = v.f, xf = v.xf, yf = v.yf, xm = v.xm, ym = v.ym, distor = v.distor;
        main = Has(camera, "main");
        return true;
    }
    return false;
}

bool CameraBase::GetDefaultCamera(std::string& make, std::string& model, std::string& number, double& diag, double& f,
                                  double& xf, double& yf, double& xm, double& ym, double& distor) const {
    for (const XmlDoc::LineRange& camera : Cameras()) {
        if (!Has(camera, "main")) continue;
        std::string m, n;
        const bool hasModel = doc_.GetText(camera, "model", m);
        const bool hasNumber = doc_.GetText(camera, "nomer", n);
        // The texts are written before the completeness test. If the only marked camera has no
        // number, the call returns false but make and model already hold that camera's texts.
        make = Make(camera);
        model = m;
        number = n;
        if (!hasModel || !hasNumber) continue;
        Values v;
        // Ends the search as in FindCamera, with the three texts already set and the numbers
        // unchanged.
        if (!ReadValues(camera, v)) return false;
        diag = v.diag, f = v.f, xf = v.xf, yf = v.yf, xm = v.xm, ym = v.ym, distor = v.distor;
        return true;
    }
    return false;
}
