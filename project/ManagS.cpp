/*
 * Manages picture fragments with their anchor, and the file they are kept in. The shapes
 * themselves live in list1, while previewList_ holds copies sorted for drawing, so a change to
 * list1 shows only after the preview is rebuilt. Reading fills list1 from the file's objects and
 * then builds the preview. Saving takes two calls in order: SaveAs starts the file, and
 * WriteContent writes it, commits it and empties the manager.
 */
#include "project/ManagS.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "drawing/fragments/BmpRectFrag.h"
#include "drawing/fragments/CarFrag.h"
#include "model/frame/FrameState.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/Draw.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/HostServices.h"

namespace {

constexpr const char* kFailedToCreate = "Failed to create BmpRectStream";

void ShowError(const Err& e) { Host().MessageBox(LogDetailAndGetMessage(e), "ZKV", MsgButtons::Ok); }

}  // namespace

ManagS::ManagS() = default;

// The preview's copies belong to this class, so they are deleted here and not merely dropped from
// the list.
ManagS::~ManagS() {
    fragFile_.Close();
    previewList_.DeleteAndClear();
}

BmpRectFrag* ManagS::FirstFrag() const {
    for (Shape* s : list1)
        if (s->IsA(ShapeKinds::BmpRectFrag)) return dynamic_cast<BmpRectFrag*>(s);
    return nullptr;
}

Shape* ManagS::FirstAnchor() const {
    for (Shape* s : list1)
        if (s->IsA(ShapeKinds::MapNode)) return s;
    return nullptr;
}

// --- reading ---

void ManagS::ReadFragObject(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::string name;
    doc.GetText(object, "name", name);
    // A picture stream that cannot be opened stops the whole reading (the Err goes on).
    auto bytes = std::make_shared<const ByteBlock>(fragFile_.OpenStream(name));
    double scale = 1.0, scaley = 1.0;
    // A value missing from the file leaves the new fragment's own length or width in place, so the
    // 1.0 defaults are never assigned.
    const bool hasScale = doc.GetNumber(object, "scale", scale);
    const bool hasScaley = doc.GetNumber(object, "scaley", scaley);
    const std::vector<XmlDoc::LineRange> begins = doc.FindChildren(object, "vecBeg");
    const std::vector<XmlDoc::LineRange> ends = doc.FindChildren(object, "vecEnd");
    // An object without both end points is skipped with no message.
    if (begins.empty() || ends.empty()) return;
    const DimPoint first = ReadDimPoint(doc, begins.front());
    const DimPoint second = ReadDimPoint(doc, ends.front());

    // From the creation on, an error loses this fragment only. A picture that cannot be
    // loaded, or only partly, is named by the fragment file it comes from.
    try {
        std::unique_ptr<Shape> made = CreateShape(ToolFragment);
        auto* frag = dynamic_cast<BmpRectFrag*>(made.get());
        if (!frag) throw Err(kFailedToCreate);
        if (hasScale) frag->length = scale;
        if (hasScaley) frag->width = scaley;
        try {
            frag->LoadFromStream(std::move(bytes), name, DimPoint::DimPointXY(first.x, first.y),
                                 DimPoint::DimPointXY(second.x, second.y));
        } catch (const Err&) {
            // The inner catch replaces the loader's error with one that names the file and the
            // outcome of the last read. The fragment is still alive here because its owner is
            // declared outside this try.
            throw Err(PictureLoadFailedMessage(fragPath_, frag->LastRead()));
        }
        // A partly read picture is reported but still joins the list below.
        if (frag->IsPartlyRead()) Host().MessageBox(PicturePartlyReadMessage(fragPath_), "ZKV", MsgButtons::Ok);
        list1.Append(std::move(made));
    } catch (const Err& e) {
        ShowError(e);
    }
}

void ManagS::ReadXml(const std::string& path) {
    fragPath_ = path;
    try {
        fragFile_.OpenXml(path);
        const XmlDoc& doc = fragFile_.xml;
        for (const XmlDoc::LineRange& object : doc.FindChildren(doc.Lines(), "Object")) {
            std::string type;
            doc.GetAttr(object.begin, "type", type);
            // "Sline" objects (outlines of old files) are passed over: no shape is made.
            if (type == "BmpRect") ReadFragObject(doc, object);
        }
    } catch (const Err& e) {
        // Errors from opening the file or a picture stream end the reading here. Fragments already
        // appended stay in list1, but the preview is not built.
        ShowError(e);
        return;
    }
    FillPreview();
}

void ManagS::RefreshDisplayList() {
    // Emptied here because FillPreview returns at once when list1 is empty, and old copies would
    // stay on view.
    previewList_.DeleteAndClear();
    FillPreview();
}

void ManagS::AddShape(std::unique_ptr<Shape> shape) {
    if (!shape) return;
    list1.Append(std::move(shape));
    RefreshDisplayList();
}

// At most one anchor is kept by this path: the old one goes before the new one is added. Without a
// picture in the preview, nothing changes.
void ManagS::PlaceAnchor(PointD at) {
    if (!HasPicture()) return;
    RemoveAnchor();
    auto node = std::make_unique<MapNode>();
    node->SetPosition(at.x, at.y);
    node->complete = true;
    list1.Append(std::move(node));
    // Marked before the preview copies it.
    HighlightAnchor();
    RefreshDisplayList();
}

void ManagS::FillPreview() {
    if (list1.Empty()) return;
    previewList_.CopyFrom(list1);
    // Ascending hit priority, equal ones in list order: the pictures (-1) come first and
    // are drawn under the anchor.
    std::vector<Shape*> sorted(previewList_.begin(), previewList_.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Shape* a, const Shape* b) { return a->hitPriority < b->hitPriority; });
    // Clear and not DeleteAndClear: the sorted pointers are these same copies, and they go
    // straight back in the new order.
    previewList_.Clear();
    for (Shape* s : sorted) previewList_.PushBack(s);
}

// --- writing ---

void ManagS::SaveAs(const std::string& path) {
    // An empty list starts no file; the WriteContent that follows then only clears.
    if (list1.Empty()) return;
    try {
        fragFile_.Create(path);
    } catch (const Err& e) {
        ShowError(e);
    }
}

// The XML describing all fragments is written first, then their picture data in the same order,
// and Commit comes last. An error at any step skips the commit and is shown.
void ManagS::WriteContent() {
    // Nothing to write, or the file could not be started (SaveAs has said so).
    if (!list1.Empty() && fragFile_.IsOpen()) {
        try {
            std::vector<BmpRectFrag*> frags;
            for (Shape* s : list1)
                if (s->IsA(ShapeKinds::BmpRectFrag))
                    if (auto* f = dynamic_cast<BmpRectFrag*>(s)) frags.push_back(f);
            XmlDoc& doc = fragFile_.xml;
            doc.Clear();
            doc.AddRoot("name");
            for (BmpRectFrag* f : frags) f->WriteXml(doc);
            fragFile_.WriteXml();
            for (const BmpRectFrag* f : frags) f->StoreIn(fragFile_);
            fragFile_.Commit();
        } catch (const Err& e) {
            ShowError(e);
        }
    }
    // Runs on every path, also after an error, so the shapes are gone once this returns and saving
    // again needs them loaded or added anew.
    Clear();
}

void ManagS::Clear() {
    list1.DeleteAndClear();
    fragFile_.Close();
    previewList_.DeleteAndClear();
}

// --- preview and anchor ---

void ManagS::PaintFragment(Graphics* g, ViewPort* vp) {
    for (Shape* s : previewList_) s->Draw(g, vp);
    // The tool draws last, so its marks lie over the pictures and the anchor.
    if (Draw* tool = CurrentTool()) tool->DrawOverlay(g, vp);
}

bool ManagS::HasPicture() const {
    return std::any_of(previewList_.begin(), previewList_.end(),
                       [](const Shape* s) { return s->IsA(ShapeKinds::BmpRect) || s->IsA(ShapeKinds::CarFrag); });
}

// The caller owns the returned copy and may change it without touching list1; null means there is
// no fragment.
std::unique_ptr<BmpRectFrag> ManagS::GetFrag() const {
    const BmpRectFrag* frag = FirstFrag();
    return frag ? std::unique_ptr<BmpRectFrag>(static_cast<BmpRectFrag*>(frag->Clone())) : nullptr;
}

// Unlike GetFrag, this returns the list's own shape, which the caller must not delete.
Shape* ManagS::GetCarFrag() const {
    for (Shape* s : list1)
        if (s->IsA(ShapeKinds::CarFrag)) return s;
    return nullptr;
}

void ManagS::RemoveAnchor() {
    Shape* node = FirstAnchor();
    if (!node) return;
    list1.Remove(node);
    // Other holders drop their pointers while the node still exists; deleting it first would leave
    // them dangling. The preview keeps its copy until the next refresh.
    ForgetShapes({node});
    delete node;
}

void ManagS::HighlightAnchor() {
    if (auto* node = dynamic_cast<MapNode*>(FirstAnchor())) node->CreateHighlightPen();
}

// The anchor is set on the fragment in list1 before cloning, so both the original and the caller's
// copy carry it. A missing anchor is reported to the user, a missing fragment gives null silently.
std::unique_ptr<BmpRectFrag> ManagS::AnchoredFrag() {
    auto* node = dynamic_cast<MapNode*>(FirstAnchor());
    if (!node) {
        Host().MessageBox(kSetAnchorMessage, "ZKV", MsgButtons::Ok);
        return nullptr;
    }
    BmpRectFrag* frag = FirstFrag();
    if (!frag) return nullptr;
    frag->SetAnchorNode(*node);
    frag->anchorSet = true;
    return std::unique_ptr<BmpRectFrag>(static_cast<BmpRectFrag*>(frag->Clone()));
}

std::unique_ptr<Shape> ManagS::AnchoredCar() {
    auto* car = dynamic_cast<CarFrag*>(GetCarFrag());
    // The car is looked for first, so the anchor message appears only when there is a car to
    // anchor.
    if (!car) return nullptr;
    auto* node = dynamic_cast<MapNode*>(FirstAnchor());
    if (!node) {
        Host().MessageBox(kSetAnchorMessage, "ZKV", MsgButtons::Ok);
        return nullptr;
    }
    car->SetAnchorNode(*node);
    return std::make_unique<CarFrag>(*car);
}

void ManagS::SetFragSize(double lengthMm, double widthMm) {
    BmpRectFrag* frag = FirstFrag();
    if (!frag) return;
    // Millimetres are multiplied by the plan scale: 50 mm at a scale of 2 stores 100.
    const double scale = Frame().Data().planScale;
    frag->length = lengthMm * scale;
    // A width of zero or less means "not given" and keeps the present one.
    if (widthMm > 0.0) frag->width = widthMm * scale;
    frag->SetCorners({0.0, 0.0}, {10.0, 0.0});
}

double ManagS::FragLength() const {
    const BmpRectFrag* frag = FirstFrag();
    // Zero stands for no fragment.
    return frag ? frag->GetLengthMm() : 0.0;
}
