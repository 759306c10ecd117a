// The settings stream "commonData" of a project file and the fallback calibration file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>
#include <variant>

#include "model/camera/CameraBase.h"
#include "model/settings/CommonData.h"
#include "model/settings/SettingsSummary.h"
#include "model/xml/XmlValue.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

constexpr int kMaxMeasuringObjects = 6;
// The kinds of measuring triangle, "iMoType" 0..2: equilateral, right-angled, any.
constexpr int kTriangleKinds = 3;

// The keys the reader and the writer both use outside the tables below.
constexpr const char* kSettingsElement = "Xml3Data";
constexpr const char* kCountKey = "ManagCount";
constexpr const char* kVersionKey = "progVersion";
constexpr int kVersionWritten = 2;
constexpr const char* kFocalSetKey = "bfmod";
constexpr const char* kFocalKey = "fmod";
constexpr const char* kNodeTextElement = "vecInfo";
constexpr const char* kNodeTextKey = "str";
constexpr const char* kCandidateElement = "currVert";
constexpr const char* kCandidateKey = "value";
constexpr const char* kPlacementElement = "multiMo";  // followed by the measuring object's number

// One stored setting: its key and the member that holds it. The member's type says how
// the value is written and read. An integer read is clamped to [lo, hi], or, with
// `refuseOutside`, left as it is and named as out of range. A setting the reader does not
// take back (`read` false) is written only.
struct Setting {
    using Member = std::variant<bool CommonData::*, int CommonData::*, unsigned CommonData::*, float CommonData::*,
                                double CommonData::*, std::string CommonData::*>;
    const char* key;
    Member member;
    bool read = true;
    int lo = std::numeric_limits<int>::min();
    int hi = std::numeric_limits<int>::max();
    bool refuseOutside = false;
    // What the setting's field accepts; a value read outside it is named, and the
    // setting's default stands.
    bool (*accepts)(double) = nullptr;
};

constexpr bool kWrittenOnly = false;

// The settings of the document's head, in the order they are written: the plan's form,
// the decimals, the camera's names, the kinds of object shown (an open shows them all
// again), pages, coordinates, the plan's view, the dimension colours, the fit's modes and
// the marker and font sizes.
const Setting kHeadSettings[] = {
    {"b2dPlan", &CommonData::b2dPlan},
    {.key = "iZnak", .member = &CommonData::iZnak, .accepts = CommonData::DecimalsAccepted},
    {"marka", &CommonData::marka},
    {"model", &CommonData::model},
    {"nomer", &CommonData::nomer},
    {"path1", &CommonData::path1},
    {"path2", &CommonData::path2},
    {"bShowOrient", &CommonData::bShowOrient, kWrittenOnly},
    {"bShowNode", &CommonData::bShowNode, kWrittenOnly},
    {"bShowTsNode", &CommonData::bShowTsNode, kWrittenOnly},
    {"bShowDimLine", &CommonData::bShowDimLine, kWrittenOnly},
    {"bShowText", &CommonData::bShowText, kWrittenOnly},
    {"bShowLine", &CommonData::bShowLine, kWrittenOnly},
    {"iPageTab1", &CommonData::iPageTab1},
    {"iBaseLine", &CommonData::iBaseLine},
    {.key = "dxfText", .member = &CommonData::dxfText, .accepts = CommonData::SizeAccepted},
    {"b3dcoord", &CommonData::b3dcoord},
    {.key = "iRadio3d", .member = &CommonData::iRadio3d, .accepts = CommonData::HeightViewAccepted},
    {"vidPlan", &CommonData::vidPlan},
    {"rDimLine", &CommonData::rDimLine},
    {"gDimLine", &CommonData::gDimLine},
    {"bDimLine", &CommonData::bDimLine},
    {"rDimLineP", &CommonData::rDimLineP},
    {"gDimLineP", &CommonData::gDimLineP},
    {"bDimLineP", &CommonData::bDimLineP},
    {"bCalib", &CommonData::bCalib},
    {"bLine1Pic", &CommonData::bLine1Pic},
    {"vidPlan", &CommonData::vidPlan, kWrittenOnly},  // the key is stored twice
    {"bVert", &CommonData::bVert},
    {.key = "nodeSize", .member = &CommonData::nodeSize, .accepts = CommonData::SizeAccepted},
    {.key = "nodeSizeP", .member = &CommonData::nodeSizeP, .accepts = CommonData::SizeAccepted},
    {.key = "dimFontPlan", .member = &CommonData::dimFontPlan, .accepts = CommonData::SizeAccepted},
    {"dimFontView", &CommonData::dimFontView},
    {"dimWid", &CommonData::dimWid},
};

// After the version: the measuring objects and the plan's turns.
const Setting kMeasuringSettings[] = {
    {"iMultiOrient", &CommonData::iMultiOrient, true, 1, kMaxMeasuringObjects},
    {"bDeltaNode", &CommonData::bDeltaNode},
    {"xAngRot", &CommonData::xAngRot},
    {"yAngRot", &CommonData::yAngRot},
    {.key = "zAngRot", .member = &CommonData::zAngRot, .accepts = CommonData::PlanTurnAccepted},
    {"zMoLeg", &CommonData::zMoLeg},
};

// After the focal length the user set: the kind of measuring triangle (a kind the
// measuring-object dialog does not offer would show one kind and apply another, so it is
// refused) and the vertical-case solution applied.
const Setting kTriangleSettings[] = {
    {"iMoType", &CommonData::iMoType, true, 0, kTriangleKinds - 1, true},
    {"ivtoch", &CommonData::ivtoch},
};

// The side lengths: the older key ("dAB"...) is read, the entered one ("dABi"...) stands
// over it and is the one written.
struct SideKeys {
    const char* older;
    const char* entered;
    double MeasuringSides::*side;
};
constexpr SideKeys kSideKeys[] = {
    {"dAB", "dABi", &MeasuringSides::AB},
    {"dBC", "dBCi", &MeasuringSides::BC},
    {"dCA", "dCAi", &MeasuringSides::CA},
};

// The placement of one plan on the general plan: the stored key and its field.
struct PlacementKey {
    const char* key;
    double MultiObjectRecord::*stored;
};
const PlacementKey kPlacementKeys[] = {
    {"initPointx", &MultiObjectRecord::initPointx}, {"initPointy", &MultiObjectRecord::initPointy},
    {"rotPointx", &MultiObjectRecord::rotPointx},   {"rotPointy", &MultiObjectRecord::rotPointy},
    {"endPointx", &MultiObjectRecord::endPointx},   {"endPointy", &MultiObjectRecord::endPointy},
    {"rotAngle", &MultiObjectRecord::rotAngle},
};

// A stored number as an integer of [lo, hi]: truncated toward zero after clamping, so an
// out-of-range or NaN value from a damaged file never reaches an undefined conversion.
template <typename Int>
bool ReadClamped(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, Int& out, Int lo, Int hi) {
    double v = 0.0;
    if (!doc.GetNumber(r, key, v) || std::isnan(v)) return false;
    v = std::clamp(v, static_cast<double>(lo), static_cast<double>(hi));
    out = static_cast<Int>(std::trunc(v));
    return true;
}

// The count of photographs as the element holds it: absent, a count, or no number a
// count can be (not a number, text after it, negative, beyond the integer range).
SettingsSummary::Count ReadCount(const XmlDoc& doc, const XmlDoc::LineRange& r, int& out) {
    std::string text;
    if (!doc.GetText(r, kCountKey, text)) return SettingsSummary::Count::Absent;
    const NumberPrefix number = ReadNumberPrefix(text);
    if (number.length == 0 || text.find_first_not_of(" \t", number.length) != std::string::npos ||
        !(number.value >= 0.0) ||
        number.value > static_cast<double>(std::numeric_limits<int>::max()))
        return SettingsSummary::Count::Unusable;
    out = static_cast<int>(std::trunc(number.value));
    return SettingsSummary::Count::Usable;
}

// The first settings element of the root and what it says of the file; none without it.
SettingsSummary SummaryOf(const XmlDoc& doc, const std::vector<XmlDoc::LineRange>& data) {
    SettingsSummary summary;
    summary.whole = doc.Whole();
    if (data.empty()) return summary;
    const XmlDoc::LineRange& r = data.front();
    summary.found = true;
    summary.count = ReadCount(doc, r, summary.countValue);
    double version = 0.0;
    if (doc.GetNumber(r, kVersionKey, version) && !std::isnan(version))
        summary.version = static_cast<int>(std::trunc(std::clamp(version, -1.0, 2147483647.0)));
    return summary;
}

bool ReadInt(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, int& out) {
    return ReadClamped(doc, r, key, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void ReadBool(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, bool& out) {
    double v = 0.0;
    if (doc.GetNumber(r, key, v)) out = v != 0.0;
}

void ReadFloat(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, float& out) {
    double v = 0.0;
    if (doc.GetNumber(r, key, v)) out = static_cast<float>(v);
}

void ReadSettingInt(const XmlDoc& doc, const XmlDoc::LineRange& r, const Setting& s, int& out,
                    std::vector<std::string>& outOfRange) {
    if (!s.refuseOutside) {
        ReadClamped(doc, r, s.key, out, s.lo, s.hi);
        return;
    }
    int v = out;
    if (!ReadInt(doc, r, s.key, v)) return;
    if (v >= s.lo && v <= s.hi) out = v;
    else outOfRange.emplace_back(s.key);
}

// How many settings before `s` in `settings` have its key: the element of that key the
// writer made for `s`.
std::size_t OccurrenceOf(std::span<const Setting> settings, const Setting& s) {
    std::size_t earlier = 0;
    for (const Setting& other : settings) {
        if (&other == &s) break;
        earlier += std::string_view(other.key) == s.key;
    }
    return earlier;
}

// Reads each setting the reader takes back; a value absent or unreadable leaves its member
// (an unreadable one is noted in the document's tally). A setting written only is not taken
// back, but its number is checked all the same, so damage to it is named too.
void ReadSettings(const XmlDoc& doc, const XmlDoc::LineRange& r, std::span<const Setting> settings, CommonData& d,
                  std::vector<std::string>& outOfRange) {
    for (const Setting& s : settings) {
        if (!s.read) {
            double ignored = 0.0;
            doc.FindNumber(r, s.key, ignored, OccurrenceOf(settings, s));
            continue;
        }
        std::visit(
            [&](auto member) {
                auto& out = d.*member;
                using T = std::remove_reference_t<decltype(out)>;
                if constexpr (std::is_same_v<T, bool>) ReadBool(doc, r, s.key, out);
                else if constexpr (std::is_same_v<T, int>) ReadSettingInt(doc, r, s, out, outOfRange);
                else if constexpr (std::is_same_v<T, unsigned>)
                    ReadClamped(doc, r, s.key, out, 0u, std::numeric_limits<unsigned>::max());
                else if constexpr (std::is_same_v<T, float>) ReadFloat(doc, r, s.key, out);
                else if constexpr (std::is_same_v<T, double>) doc.GetNumber(r, s.key, out);
                else doc.GetText(r, s.key, out);
                if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                    if (s.accepts && !s.accepts(static_cast<double>(out))) {
                        static const CommonData kDefaults;
                        out = kDefaults.*member;
                        outOfRange.emplace_back(s.key);
                    }
                }
            },
            s.member);
    }
}

void ReadSide(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, double& entered,
              double& fitted, bool needed) {
    double v = 0.0;
    if ((needed ? doc.FindNeededNumber(r, key, v) : doc.FindNumber(r, key, v)) != XmlDoc::NumberFound::Read) return;
    entered = v;
    fitted = v;
}

// The placement of one plan on the general plan; false unless all seven values are there.
bool ReadPlacement(const XmlDoc& doc, const XmlDoc::LineRange& r, MultiObjectRecord& rec) {
    bool all = true;
    for (const PlacementKey& k : kPlacementKeys)
        all = doc.FindNeededNumber(r, k.key, rec.*k.stored) == XmlDoc::NumberFound::Read && all;
    return all;
}

void ReadStoredSides(const XmlDoc& doc, const XmlDoc::LineRange& r, MeasuringSides& entered,
                     MeasuringSides& fitted) {
    for (const SideKeys& k : kSideKeys) {
        ReadSide(doc, r, k.older, entered.*k.side, fitted.*k.side, false);
        ReadSide(doc, r, k.entered, entered.*k.side, fitted.*k.side, false);
    }
}

// The focal length the user set on the project's camera, read only with its flag.
void ReadFocalLength(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d) {
    double flag = 0.0;
    if (doc.GetNumber(r, kFocalSetKey, flag)) {
        d.bfmod = flag != 0.0;
        doc.GetNumber(r, kFocalKey, d.fmod);
    }
}

// The settings of the tables and the values around them: the count and version read, the
// focal length. A stored value out of its range is noted in `outOfRange`.
void ReadStoredSettings(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d,
                        std::vector<std::string>& outOfRange) {
    ReadSettings(doc, r, kHeadSettings, d, outOfRange);
    ReadClamped(doc, r, kCountKey, d.countRead, 0, std::numeric_limits<int>::max());
    ReadInt(doc, r, kVersionKey, d.versionRead);
    ReadSettings(doc, r, kMeasuringSettings, d, outOfRange);
    ReadFocalLength(doc, r, d);
    ReadSettings(doc, r, kTriangleSettings, d, outOfRange);
}

// The node list's texts, the chosen candidates of the vertical case and the placements
// of the plans on the general plan.
void ReadStoredLists(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d) {
    for (const XmlDoc::LineRange& element : doc.FindChildren(r, kNodeTextElement)) {
        std::string str;
        if (doc.GetText(element, kNodeTextKey, str)) d.nodeListTexts.push_back(str);
    }
    for (const XmlDoc::LineRange& element : doc.FindChildren(r, kCandidateElement)) {
        int value = 0;
        if (ReadInt(doc, element, kCandidateKey, value)) d.chosenCandidates.push_back(value);
    }
    for (int n = 1; n <= kMaxMeasuringObjects; ++n) {
        const std::string name = kPlacementElement + ToStr<int>(n);
        for (const XmlDoc::LineRange& element : doc.FindChildren(r, name)) {
            if (!XmlDoc::IsOpenTagOf(element.begin->text, name)) continue;
            MultiObjectRecord rec;
            rec.number = n;
            if (ReadPlacement(doc, element, rec)) d.multiObjectRecords.push_back(rec);
            break;
        }
    }
}

// The values the opening message names as not read: those that held no finite number,
// then those out of their range. The count has a sentence of its own.
std::vector<std::string> UnreadableSettings(const UnreadableNumbers& unreadable,
                                            const std::vector<std::string>& outOfRange) {
    std::vector<std::string> names;
    for (const std::string& name : unreadable.Names())
        if (name != kCountKey) names.push_back(name);
    names.insert(names.end(), outOfRange.begin(), outOfRange.end());
    return names;
}


// --- the writers of the settings document, in the order of its values ---

void WriteSettings(XmlDoc& doc, XmlDoc::Position at, std::span<const Setting> settings, const CommonData& d) {
    for (const Setting& s : settings) {
        std::visit(
            [&](auto member) {
                const auto& value = d.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) XmlAddString(doc, at, s.key, value);
                else XmlAddValue<T>(doc, at, s.key, value);
            },
            s.member);
    }
}

void WriteEnteredSides(XmlDoc& doc, XmlDoc::Position at, const MeasuringSides& sides) {
    for (const SideKeys& k : kSideKeys) XmlAddValue<double>(doc, at, k.entered, sides.*k.side);
}

void WriteFocalLength(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    if (!d.bfmod) return;
    XmlAddValue<bool>(doc, at, kFocalSetKey, d.bfmod);
    XmlAddValue<double>(doc, at, kFocalKey, d.fmod);
}

void WriteNodeListTexts(XmlDoc& doc, XmlDoc::Position at, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        XmlDoc::Position element = doc.AddChild(at, kNodeTextElement);
        XmlAddString(doc, element, kNodeTextKey, text);
    }
}

void WriteChosenCandidates(XmlDoc& doc, XmlDoc::Position at, const std::vector<int>& candidates) {
    for (int value : candidates) {
        XmlDoc::Position element = doc.AddChild(at, kCandidateElement);
        XmlAddValue<int>(doc, element, kCandidateKey, value);
    }
}

// Where each plan is placed on the general plan, one element per measuring object.
void WritePlanPlacements(XmlDoc& doc, XmlDoc::Position at, const std::vector<MultiObjectRecord>& placements) {
    for (const MultiObjectRecord& placement : placements) {
        XmlDoc::Position element = doc.AddChild(at, kPlacementElement + ToStr<int>(placement.number));
        for (const PlacementKey& k : kPlacementKeys) XmlAddValue<double>(doc, element, k.key, placement.*k.stored);
    }
}

}  // namespace

std::string CommonData::WriteXml(const StoredPhotoSet& set) {
    XmlDoc doc;
    XmlDoc::Position root = doc.AddRoot("name");
    XmlDoc::Position at = doc.AddChild(root, kSettingsElement);
    // One stream per photograph that holds a picture. A reader takes a count that
    // disagrees with the streams for a file that lost some.
    XmlAddValue<unsigned>(doc, at, kCountKey, set.photoCount);
    WriteEnteredSides(doc, at, set.enteredSides);
    WriteSettings(doc, at, kHeadSettings, *this);
    XmlAddValue<int>(doc, at, kVersionKey, kVersionWritten);
    WriteSettings(doc, at, kMeasuringSettings, *this);
    WriteFocalLength(doc, at, *this);
    WriteSettings(doc, at, kTriangleSettings, *this);
    WriteNodeListTexts(doc, at, nodeListTexts);
    chosenCandidates = set.chosenCandidates;
    WriteChosenCandidates(doc, at, chosenCandidates);
    if (iMultiOrient >= 2) WritePlanPlacements(doc, at, set.placements);
    return doc.ToString();
}

SettingsSummary SummarizeSettings(std::string_view text) {
    XmlDoc doc;
    doc.LoadStream(text);
    return SummaryOf(doc, doc.FindChildren(doc.Lines(), kSettingsElement));
}

SettingsSummary CommonData::ReadXml(const std::string& text, MeasuringSides& enteredSides,
                                    MeasuringSides& fittedSides, CameraSettings& camera, const CameraBase* base,
                                    const std::filesystem::path& dataFolder) {
    UnreadableNumbers unreadable;
    XmlDoc doc;
    doc.NoteUnreadableIn(unreadable);
    doc.LoadStream(text);
    const std::vector<XmlDoc::LineRange> data = doc.FindChildren(doc.Lines(), kSettingsElement);
    SettingsSummary summary = SummaryOf(doc, data);
    if (!summary.found) return summary;
    const XmlDoc::LineRange& r = data.front();

    ReadStoredSides(doc, r, enteredSides, fittedSides);
    std::vector<std::string> outOfRange;
    ReadStoredSettings(doc, r, *this, outOfRange);
    bShowOrient = bShowNode = bShowDimLine = bShowTsNode = bShowText = bShowLine = true;
    TakeProjectCamera(base, dataFolder, camera);
    ReadStoredLists(doc, r, *this);
    summary.unreadableValues = UnreadableSettings(unreadable, outOfRange);
    summary.unreadElements = doc.UnreadElements();
    return summary;
}

void CommonData::TakeProjectCamera(const CameraBase* base, const std::filesystem::path& dataFolder,
                                   CameraSettings& camera) {
    if (marka.empty() || model.empty() || nomer.empty()) FindCalibration(dataFolder, camera);
    if (!base || marka.empty() || model.empty() || nomer.empty()) return;
    CameraSettings found = camera;
    bool main = false;
    if (!base->FindCamera(marka, model, nomer, found.diag, found.focus, found.xf, found.yf, found.xm, found.ym,
                          found.distor, main)) {
        Host().MessageBox(kCameraNotFound, "ZKV", MsgButtons::Ok);
        return;
    }
    found.baseFocus = found.focus;
    if (bfmod) found.focus = fmod;
    camera = found;
}

bool CommonData::FindCalibration(const std::filesystem::path& dataFolder, CameraSettings& camera) {
    XmlDoc doc;
    if (!doc.LoadFile(dataFolder / kFallbackCalibrationFile)) return false;
    // A file of fewer than two lines is as good as missing: it must not stop the open.
    if (doc.ReadLines().size() < 2) return false;
    const std::vector<XmlDoc::LineRange> calibs = doc.FindChildren(doc.Lines(), "Calib");
    if (calibs.empty()) return true;
    const XmlDoc::LineRange& r = calibs.front();
    doc.GetText(r, "marka", marka);
    doc.GetText(r, "model", model);
    doc.GetText(r, "nomer", nomer);
    doc.GetNumber(r, "diag", camera.diag);
    doc.GetNumber(r, "focus", camera.focus);
    doc.GetNumber(r, "xf", camera.xf);
    doc.GetNumber(r, "yf", camera.yf);
    doc.GetNumber(r, "xm", camera.xm);
    doc.GetNumber(r, "ym", camera.ym);
    doc.GetNumber(r, "distor", camera.distor);
    return true;
}
