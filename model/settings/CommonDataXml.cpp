// The settings stream "commonData" of a project file and the fallback calibration file.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/camera/CameraBase.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/settings/CommonData.h"
#include "model/settings/SettingsSummary.h"
#include "model/xml/XmlValue.h"
#include "platform/host/HostServices.h"
#include "platform/text/Numbers.h"

namespace {

constexpr int kMaxMeasuringObjects = 6;
// The kinds of measuring triangle, "iMoType" 0..2: equilateral, right-angled, any.
constexpr int kTriangleKinds = 3;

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

// "ManagCount" as the element holds it: absent, a count, or no number a count can be
// (not a number, negative, beyond the integer range).
SettingsSummary::Count ReadCount(const XmlDoc& doc, const XmlDoc::LineRange& r, int& out) {
    std::string text;
    if (!doc.GetText(r, "ManagCount", text)) return SettingsSummary::Count::Absent;
    const NumberPrefix number = ReadNumberPrefix(text);
    if (number.length == 0 || !(number.value >= 0.0) ||
        number.value > static_cast<double>(std::numeric_limits<int>::max()))
        return SettingsSummary::Count::Unusable;
    out = static_cast<int>(std::trunc(number.value));
    return SettingsSummary::Count::Usable;
}

// The first "Xml3Data" of the root and what it says of the file; none without it.
SettingsSummary SummaryOf(const XmlDoc& doc, const std::vector<XmlDoc::LineRange>& data) {
    SettingsSummary summary;
    summary.whole = doc.Whole();
    if (data.empty()) return summary;
    const XmlDoc::LineRange& r = data.front();
    summary.found = true;
    summary.count = ReadCount(doc, r, summary.countValue);
    double version = 0.0;
    if (doc.GetNumber(r, "progVersion", version) && !std::isnan(version))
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

void ReadSide(const XmlDoc& doc, const XmlDoc::LineRange& r, const std::string& key, double& entered,
              double& fitted) {
    double v = 0.0;
    if (!doc.GetNumber(r, key, v)) return;
    entered = v;
    fitted = v;
}

// The placement of one plan on the general plan; false unless all seven values are there.
bool ReadPlacement(const XmlDoc& doc, const XmlDoc::LineRange& r, MultiObjectRecord& rec) {
    return doc.GetNumber(r, "initPointx", rec.initPointx) && doc.GetNumber(r, "initPointy", rec.initPointy) &&
           doc.GetNumber(r, "rotPointx", rec.rotPointx) && doc.GetNumber(r, "rotPointy", rec.rotPointy) &&
           doc.GetNumber(r, "endPointx", rec.endPointx) && doc.GetNumber(r, "endPointy", rec.endPointy) &&
           doc.GetNumber(r, "rotAngle", rec.rotAngle);
}

// The side lengths; the entered ones ("dABi"...) stand over the older keys ("dAB"...).
void ReadStoredSides(const XmlDoc& doc, const XmlDoc::LineRange& r, ManagList& photos) {
    ReadSide(doc, r, "dAB", photos.enteredSides.AB, photos.fittedSides.AB);
    ReadSide(doc, r, "dBC", photos.enteredSides.BC, photos.fittedSides.BC);
    ReadSide(doc, r, "dCA", photos.enteredSides.CA, photos.fittedSides.CA);
    ReadSide(doc, r, "dABi", photos.enteredSides.AB, photos.fittedSides.AB);
    ReadSide(doc, r, "dBCi", photos.enteredSides.BC, photos.fittedSides.BC);
    ReadSide(doc, r, "dCAi", photos.enteredSides.CA, photos.fittedSides.CA);
}

// The project's camera as named and the focal length the user set on it.
void ReadCameraNames(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d) {
    doc.GetText(r, "marka", d.marka);
    doc.GetText(r, "model", d.model);
    doc.GetText(r, "nomer", d.nomer);
    doc.GetText(r, "path1", d.path1);
    doc.GetText(r, "path2", d.path2);
    double flag = 0.0;
    if (doc.GetNumber(r, "bfmod", flag)) {
        d.bfmod = flag != 0.0;
        doc.GetNumber(r, "fmod", d.fmod);
    }
}

// How the views, the plan and the exports show the scene: pages, colours, sizes, fonts.
void ReadDisplaySettings(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d) {
    ReadBool(doc, r, "b2dPlan", d.b2dPlan);
    ReadInt(doc, r, "iPageTab1", d.iPageTab1);
    ReadInt(doc, r, "iBaseLine", d.iBaseLine);
    doc.GetNumber(r, "dxfText", d.dxfText);
    ReadBool(doc, r, "b3dcoord", d.b3dcoord);
    ReadInt(doc, r, "iRadio3d", d.iRadio3d);
    ReadInt(doc, r, "vidPlan", d.vidPlan);
    ReadInt(doc, r, "rDimLine", d.rDimLine);
    ReadInt(doc, r, "gDimLine", d.gDimLine);
    ReadInt(doc, r, "bDimLine", d.bDimLine);
    ReadInt(doc, r, "rDimLineP", d.rDimLineP);
    ReadInt(doc, r, "gDimLineP", d.gDimLineP);
    ReadInt(doc, r, "bDimLineP", d.bDimLineP);
    ReadBool(doc, r, "bLine1Pic", d.bLine1Pic);
    doc.GetNumber(r, "nodeSize", d.nodeSize);
    doc.GetNumber(r, "nodeSizeP", d.nodeSizeP);
    doc.GetNumber(r, "dimFontPlan", d.dimFontPlan);
    doc.GetNumber(r, "dimFontView", d.dimFontView);
    ReadFloat(doc, r, "dimWid", d.dimWid);
    ReadBool(doc, r, "bDeltaNode", d.bDeltaNode);
}

// How the photographs are measured: the counts read, the fit's modes, the plan turn and
// the kind of measuring triangle. A stored kind the measuring-object dialog does not
// offer is left at its default and noted in `outOfRange`: the dialog would show one kind
// and apply another.
void ReadMeasuringSettings(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d,
                           std::vector<std::string>& outOfRange) {
    ReadClamped(doc, r, "ManagCount", d.countRead, 0, std::numeric_limits<int>::max());
    ReadInt(doc, r, "progVersion", d.versionRead);
    ReadInt(doc, r, "iZnak", d.iZnak);
    ReadBool(doc, r, "bCalib", d.bCalib);
    ReadBool(doc, r, "bVert", d.bVert);
    ReadClamped(doc, r, "iMultiOrient", d.iMultiOrient, 1, kMaxMeasuringObjects);
    doc.GetNumber(r, "xAngRot", d.xAngRot);
    doc.GetNumber(r, "yAngRot", d.yAngRot);
    doc.GetNumber(r, "zAngRot", d.zAngRot);
    doc.GetNumber(r, "zMoLeg", d.zMoLeg);
    int kind = d.iMoType;
    if (ReadInt(doc, r, "iMoType", kind)) {
        if (kind >= 0 && kind < kTriangleKinds) d.iMoType = kind;
        else outOfRange.emplace_back("iMoType");
    }
    ReadClamped(doc, r, "ivtoch", d.ivtoch, 0u, std::numeric_limits<unsigned>::max());
}

// The node list's texts, the chosen candidates of the vertical case and the placements
// of the plans on the general plan.
void ReadStoredLists(const XmlDoc& doc, const XmlDoc::LineRange& r, CommonData& d) {
    for (const XmlDoc::LineRange& element : doc.FindChildren(r, "vecInfo")) {
        std::string str;
        if (doc.GetText(element, "str", str)) d.nodeListTexts.push_back(str);
    }
    for (const XmlDoc::LineRange& element : doc.FindChildren(r, "currVert")) {
        int value = 0;
        if (ReadInt(doc, element, "value", value)) d.chosenCandidates.push_back(value);
    }
    for (int n = 1; n <= kMaxMeasuringObjects; ++n) {
        const std::string name = "multiMo" + ToStr<int>(n);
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
        if (name != "ManagCount") names.push_back(name);
    names.insert(names.end(), outOfRange.begin(), outOfRange.end());
    return names;
}


// --- the writers of the settings document, in the order of its values ---

// The photographs stored, one stream each: those that hold a picture. A reader takes a
// count that disagrees with the streams for a file that lost some.
void WritePhotoCount(XmlDoc& doc, XmlDoc::Position at, const ManagList& photos) {
    unsigned stored = 0;
    for (const auto& m : photos.photos) stored += m->picture->IsLoaded();
    XmlAddValue<unsigned>(doc, at, "ManagCount", stored);
}

// The entered side lengths, the plan's form and the decimals shown.
void WriteSidesAndFigures(XmlDoc& doc, XmlDoc::Position at, const MeasuringSides& sides, const CommonData& d) {
    XmlAddValue<double>(doc, at, "dABi", sides.AB);
    XmlAddValue<double>(doc, at, "dBCi", sides.BC);
    XmlAddValue<double>(doc, at, "dCAi", sides.CA);
    XmlAddValue<bool>(doc, at, "b2dPlan", d.b2dPlan);
    XmlAddValue<int>(doc, at, "iZnak", d.iZnak);
}

void WriteCameraNames(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddString(doc, at, "marka", d.marka);
    XmlAddString(doc, at, "model", d.model);
    XmlAddString(doc, at, "nomer", d.nomer);
    XmlAddString(doc, at, "path1", d.path1);
    XmlAddString(doc, at, "path2", d.path2);
}

// Which kinds of object the views show.
void WriteShownObjects(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddValue<bool>(doc, at, "bShowOrient", d.bShowOrient);
    XmlAddValue<bool>(doc, at, "bShowNode", d.bShowNode);
    XmlAddValue<bool>(doc, at, "bShowTsNode", d.bShowTsNode);
    XmlAddValue<bool>(doc, at, "bShowDimLine", d.bShowDimLine);
    XmlAddValue<bool>(doc, at, "bShowText", d.bShowText);
    XmlAddValue<bool>(doc, at, "bShowLine", d.bShowLine);
}

// Pages, coordinates, the plan's view and the dimension colours.
void WriteDisplaySettings(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddValue<int>(doc, at, "iPageTab1", d.iPageTab1);
    XmlAddValue<int>(doc, at, "iBaseLine", d.iBaseLine);
    XmlAddValue<double>(doc, at, "dxfText", d.dxfText);
    XmlAddValue<bool>(doc, at, "b3dcoord", d.b3dcoord);
    XmlAddValue<int>(doc, at, "iRadio3d", d.iRadio3d);
    XmlAddValue<int>(doc, at, "vidPlan", d.vidPlan);
    XmlAddValue<int>(doc, at, "rDimLine", d.rDimLine);
    XmlAddValue<int>(doc, at, "gDimLine", d.gDimLine);
    XmlAddValue<int>(doc, at, "bDimLine", d.bDimLine);
    XmlAddValue<int>(doc, at, "rDimLineP", d.rDimLineP);
    XmlAddValue<int>(doc, at, "gDimLineP", d.gDimLineP);
    XmlAddValue<int>(doc, at, "bDimLineP", d.bDimLineP);
}

void WriteFitModes(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddValue<bool>(doc, at, "bCalib", d.bCalib);
    XmlAddValue<bool>(doc, at, "bLine1Pic", d.bLine1Pic);
    XmlAddValue<int>(doc, at, "vidPlan", d.vidPlan);  // the key is stored twice
    XmlAddValue<bool>(doc, at, "bVert", d.bVert);
}

// Marker and font sizes, the dimension pen width.
void WriteSizes(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddValue<double>(doc, at, "nodeSize", d.nodeSize);
    XmlAddValue<double>(doc, at, "nodeSizeP", d.nodeSizeP);
    XmlAddValue<double>(doc, at, "dimFontPlan", d.dimFontPlan);
    XmlAddValue<double>(doc, at, "dimFontView", d.dimFontView);
    XmlAddValue<float>(doc, at, "dimWid", d.dimWid);
}

// The version, the measuring objects, the plan's turns, the focal length the user set and
// the kind of measuring triangle.
void WriteMeasuringSettings(XmlDoc& doc, XmlDoc::Position at, const CommonData& d) {
    XmlAddValue<int>(doc, at, "progVersion", 2);
    XmlAddValue<int>(doc, at, "iMultiOrient", d.iMultiOrient);
    XmlAddValue<bool>(doc, at, "bDeltaNode", d.bDeltaNode);
    XmlAddValue<double>(doc, at, "xAngRot", d.xAngRot);
    XmlAddValue<double>(doc, at, "yAngRot", d.yAngRot);
    XmlAddValue<double>(doc, at, "zAngRot", d.zAngRot);
    XmlAddValue<double>(doc, at, "zMoLeg", d.zMoLeg);
    if (d.bfmod) {
        XmlAddValue<bool>(doc, at, "bfmod", d.bfmod);
        XmlAddValue<double>(doc, at, "fmod", d.fmod);
    }
    XmlAddValue<int>(doc, at, "iMoType", d.iMoType);
    XmlAddValue<unsigned>(doc, at, "ivtoch", d.ivtoch);
}

void WriteNodeListTexts(XmlDoc& doc, XmlDoc::Position at, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        XmlDoc::Position element = doc.AddChild(at, "vecInfo");
        XmlAddString(doc, element, "str", text);
    }
}

void WriteChosenCandidates(XmlDoc& doc, XmlDoc::Position at, const std::vector<int>& candidates) {
    for (int value : candidates) {
        XmlDoc::Position element = doc.AddChild(at, "currVert");
        XmlAddValue<int>(doc, element, "value", value);
    }
}

// Where each plan is placed on the general plan ("multiMo" and its measuring object).
void WritePlanPlacements(XmlDoc& doc, XmlDoc::Position at, const std::vector<const Manag*>& subPlans) {
    for (const Manag* plan : subPlans) {
        XmlDoc::Position element = doc.AddChild(at, "multiMo" + ToStr<int>(plan->orientNumber));
        XmlAddValue<double>(doc, element, "initPointx", plan->initPoint.x);
        XmlAddValue<double>(doc, element, "initPointy", plan->initPoint.y);
        XmlAddValue<double>(doc, element, "rotPointx", plan->rotPoint.x);
        XmlAddValue<double>(doc, element, "rotPointy", plan->rotPoint.y);
        XmlAddValue<double>(doc, element, "endPointx", plan->endPoint.x);
        XmlAddValue<double>(doc, element, "endPointy", plan->endPoint.y);
        XmlAddValue<double>(doc, element, "rotAngle", plan->rotAngle);
    }
}

}  // namespace

std::string CommonData::WriteXml(const ManagList& photos, const std::vector<const Manag*>& subPlans) {
    XmlDoc doc;
    XmlDoc::Position root = doc.AddRoot("name");
    XmlDoc::Position at = doc.AddChild(root, "Xml3Data");
    WritePhotoCount(doc, at, photos);
    WriteSidesAndFigures(doc, at, photos.enteredSides, *this);
    WriteCameraNames(doc, at, *this);
    WriteShownObjects(doc, at, *this);
    WriteDisplaySettings(doc, at, *this);
    WriteFitModes(doc, at, *this);
    WriteSizes(doc, at, *this);
    WriteMeasuringSettings(doc, at, *this);
    WriteNodeListTexts(doc, at, nodeListTexts);
    chosenCandidates = photos.CollectChosenCandidates();
    WriteChosenCandidates(doc, at, chosenCandidates);
    if (iMultiOrient >= 2) WritePlanPlacements(doc, at, subPlans);
    return doc.ToString();
}

SettingsSummary SummarizeSettings(std::string_view text) {
    XmlDoc doc;
    doc.LoadStream(text);
    return SummaryOf(doc, doc.FindChildren(doc.Lines(), "Xml3Data"));
}

SettingsSummary CommonData::ReadXml(const std::string& text, ManagList& photos, CameraSettings& camera,
                                    const CameraBase* base, const std::filesystem::path& dataFolder) {
    UnreadableNumbers unreadable;
    XmlDoc doc;
    doc.NoteUnreadableIn(unreadable);
    doc.LoadStream(text);
    const std::vector<XmlDoc::LineRange> data = doc.FindChildren(doc.Lines(), "Xml3Data");
    SettingsSummary summary = SummaryOf(doc, data);
    if (!summary.found) return summary;
    const XmlDoc::LineRange& r = data.front();

    ReadStoredSides(doc, r, photos);
    ReadCameraNames(doc, r, *this);
    ReadDisplaySettings(doc, r, *this);
    std::vector<std::string> outOfRange;
    ReadMeasuringSettings(doc, r, *this, outOfRange);
    bShowOrient = bShowNode = bShowDimLine = bShowTsNode = bShowText = bShowLine = true;
    TakeProjectCamera(base, dataFolder, camera);
    ReadStoredLists(doc, r, *this);
    summary.unreadableValues = UnreadableSettings(unreadable, outOfRange);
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
