// The node and line passes of a photograph's stored document, and the photo set's
// broadcasts that run them (with the node computations) after the fit of an open or merge.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DimLine.h"
#include "drawing/DimLineXml.h"
#include "model/BmpRect.h"
#include "model/DimPoint.h"
#include "model/Err.h"
#include "model/Manag.h"
#include "model/ManagList.h"
#include "model/PlanXml.h"
#include "model/ShapeFactory.h"
#include "photogrammetry/MapNode.h"
#include "photogrammetry/OrientLine.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kNoStreamPicture = "Failed to create BmpRectStream";

// A stored number as an int, truncated toward zero; out-of-range values saturate.
std::optional<int> IntOf(const std::optional<double>& v) {
    if (!v || std::isnan(*v)) return std::nullopt;
    return static_cast<int>(std::trunc(std::clamp(*v, -2147483648.0, 2147483647.0)));
}

std::string TypeOf(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::string type;
    doc.GetAttr(object.begin, "type", type);
    return type;
}

void ShowError(const Err& e) { Host().MessageBox(e.Message(), "ZKV", MsgButtons::Ok); }

// A stereo mark; only with its number, its partner's number and its position, and only
// when the partner was read and is found among the photographs as they stand now.
void ReadStereoNode(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& object,
                    const std::vector<int>& skipped, const ManagList& set) {
    const NodeXmlValues v = ReadNodeXml(doc, object);
    const std::optional<int> number = IntOf(v.number), stored = IntOf(v.zavodNumber);
    if (!number || !stored || !v.x || !v.y) return;
    if (std::find(skipped.begin(), skipped.end(), *stored) != skipped.end()) return;
    // The partner's number at saving time, as the photographs are numbered after the sort.
    Manag* partner = set.FindManagByNumber(set.TranslateStoredNumber(*stored));
    if (!partner) return;
    auto node = CreateShape(ToolStereoNode);
    auto* mark = dynamic_cast<MapNode*>(node.get());
    if (!mark) return;
    mark->SetNumberInPhoto(*number, &partner->list1, photo.photoNumber);
    mark->SetPosition(*v.x, *v.y);
    ApplyNodeXmlOptions(v, *mark);
    photo.list1.Append(node.release());
}

void ReadMonoNode(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& object) {
    const NodeXmlValues v = ReadNodeXml(doc, object);
    const std::optional<int> number = IntOf(v.number);
    if (!number || !v.x || !v.y) return;
    auto node = CreateShape(ToolMonoNode);
    auto* mark = dynamic_cast<MapNodeMono*>(node.get());
    if (!mark) return;
    mark->SetNumber(*number);
    mark->SetPosition(*v.x, *v.y);
    mark->photoNumber = photo.photoNumber;
    ApplyNodeXmlOptions(v, *mark);
    photo.list1.Append(node.release());
}

// A picture of the photograph's list: its key and placement come back, its image does not.
void ReadStreamPicture(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::string key;
    const auto begins = doc.FindChildren(object, "vecBeg");
    const auto ends = doc.FindChildren(object, "vecEnd");
    PointD a, b;
    if (!doc.GetText(object, "name", key) || begins.empty() || ends.empty() || !ReadPointD(doc, begins.front(), a) ||
        !ReadPointD(doc, ends.front(), b))
        return;
    auto shape = CreateShape(ToolPictureStream);
    auto* picture = dynamic_cast<BmpRect*>(shape.get());
    if (!picture) throw Err(kNoStreamPicture);
    picture->SetPictureKey(key);
    picture->PlaceByTwoPoints(a, b);
    photo.list1.Append(shape.release());
}

// An object read by its class's own reader; nothing while the class has none.
void ReadByClass(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& object, const std::string& type,
                 const ManagList& set) {
    const ShapeXmlReader* reader = FindShapeXmlReader(type);
    if (!reader) return;
    if (std::unique_ptr<Shape> shape = (*reader)(doc, object, photo, set)) photo.list1.Append(shape.release());
}

}  // namespace

void Manag::ReadNodesXml(const std::vector<int>& skipped, const ManagList& set) {
    try {
        for (const XmlDoc::LineRange& object : xml.FindChildren(xml.Lines(), "Object")) {
            const std::string type = TypeOf(xml, object);
            if (type == "MapNode") {
                ReadStereoNode(*this, xml, object, skipped, set);
            } else if (type == "MapNodeMono") {
                ReadMonoNode(*this, xml, object);
            } else if (type == "MyText") {
                ReadByClass(*this, xml, object, type, set);
            } else if (type == "BmpRect") {
                // A picture that cannot be made is told, and the pass goes on.
                try {
                    ReadStreamPicture(*this, xml, object);
                } catch (const Err& e) {
                    if (e.Message() != kNoStreamPicture) throw;
                    ShowError(e);
                }
            }
        }
    } catch (const Err& e) {
        ShowError(e);
    }
}

void Manag::ReadLinesXml(const ManagList& set) {
    try {
        for (const XmlDoc::LineRange& object : xml.FindChildren(xml.Lines(), "Object")) {
            const std::string type = TypeOf(xml, object);
            if (type == "DimLine") {
                if (std::unique_ptr<DimLine> line = ReadDimLineOnPhoto(xml, object, *this, set))
                    list1.Append(line.release());
            } else if (type == "OrientLine") {
                if (std::unique_ptr<OrientLine> line = ReadOrientLine(*this, xml, object, set))
                    list1.Append(line.release());
            } else if (type == "SlineHide") {
                ReadByClass(*this, xml, object, type, set);
            }
        }
    } catch (const Err& e) {
        ShowError(e);
    }
}

void ManagList::ComputeStereoAll(bool quiet) {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ComputeStereoNodes(quiet);
    if (!quiet) UpdatePhotoNavButtons();
}

void ManagList::ComputeMonoAll() {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ComputeMonoNodes();
}

void ManagList::ReadNodesAll(const std::vector<int>& skipped) {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ReadNodesXml(skipped, *this);
}

void ManagList::ReadLinesAll() {
    for (auto& m : photos)
        if (m->FindOrientir()) m->ReadLinesXml(*this);
}
