#include "project/PlanXml.h"

#include <optional>
#include <utility>
#include <vector>

#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeKindTable.h"
#include "platform/Err.h"

namespace {

// Puts a read shape into the plan's drawing: owned by the drawing, its owner list the
// plan's point list (so snapping from it finds the plan's nodes).
void KeepOnPlan(ManagPlan& plan, std::unique_ptr<Shape> shape, bool all) {
    shape->planFlag = true;
    shape->owner = &plan.list1;
    if (all) shape->orientNumber = plan.orientNumber;
    plan.list2.PushBack(std::move(shape));
}

// The kind that reads an object on a plan; null for a class without a plan reader.
const ShapeKindEntry* PlanKindOf(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    std::string type;
    doc.GetAttr(object.begin, "type", type);
    return ShapeKindTable::Program().PlanReaderOf(type);
}

// An object of a class with a plan reader; other classes are passed over. True when the
// plan took it; `withoutMemory` is set when its picture found no memory to be decoded in.
bool ReadObject(ManagPlan& plan, const XmlDoc& doc, const XmlDoc::LineRange& object, bool all,
                const ManagList& photos, const StgFile* file, bool& withoutMemory) {
    const ShapeKindEntry* kind = PlanKindOf(doc, object);
    if (!kind) return false;
    // A class that tells its measuring object before reading is read only by that plan;
    // with `all` the merged plan keeps every object.
    if (kind->storedPlan && !all && kind->storedPlan(doc, object) != plan.orientNumber) return false;
    static const std::vector<int> kNoneSkipped;
    // A shape the plan does not keep is deleted here, with the unique_ptr.
    std::unique_ptr<Shape> shape =
        kind->planReader(doc, object, ShapeReadContext{plan, photos, kNoneSkipped, file, nullptr, &withoutMemory});
    if (!shape || !(all || kind->storedPlan || shape->orientNumber == plan.orientNumber)) return false;
    KeepOnPlan(plan, std::move(shape), all);
    return true;
}

}  // namespace

bool AnyPartlyReadPicture(const PlanSet& plans) {
    for (ManagPlan* plan : plans) {
        if (!plan) continue;
        for (Shape* shape : plan->list2)
            if (shape->HasPartlyReadPicture()) return true;
    }
    return false;
}

std::string SavePlansXml(const PlanSet& plans) {
    XmlDoc doc;
    doc.AddRoot("name");
    for (ManagPlan* plan : plans) {
        if (!plan) continue;
        for (Shape* shape : plan->list2) shape->WriteXml(doc);
    }
    return doc.ToString();
}

namespace {

// The "Object" elements of the loaded "Plan" document; none when it has no root.
std::optional<std::vector<XmlDoc::LineRange>> PlanObjects(const XmlDoc& doc) {
    try {
        return doc.FindChildren(doc.Lines(), "Object");
    } catch (const Err&) {
        return std::nullopt;
    }
}

// The objects of the document that `plan` keeps (see ReadPlanXml).
bool ReadPlanObjects(ManagPlan& plan, PlanDocument& document, const std::vector<XmlDoc::LineRange>& objects,
                     bool all, const ManagList& photos, const StgFile* file) {
    try {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            bool withoutMemory = false;
            if (ReadObject(plan, document.Doc(), objects[i], all, photos, file, withoutMemory))
                document.MarkTaken(i);
            else if (withoutMemory)
                document.MarkWithoutMemory(i);
        }
    } catch (const Err&) {
        return false;
    }
    return true;
}

}  // namespace

PlanDocument::PlanDocument(const std::string& text) : empty_(text.empty()) {
    if (empty_) return;
    doc_.NoteUnreadableIn(unreadable_);
    doc_.LoadStream(text);
    objects_ = PlanObjects(doc_);
    if (objects_) {
        taken_.assign(objects_->size(), false);
        withoutMemory_.assign(objects_->size(), false);
    }
}

void PlanDocument::MarkTaken(std::size_t object) {
    if (object < taken_.size()) taken_[object] = true;
}

void PlanDocument::MarkWithoutMemory(std::size_t object) {
    if (object < withoutMemory_.size()) withoutMemory_[object] = true;
}

std::size_t PlanDocument::UntakenObjects() const {
    if (!objects_) return 0;
    std::size_t untaken = 0;
    for (std::size_t i = 0; i < objects_->size(); ++i)
        if (!taken_[i] && !withoutMemory_[i]) ++untaken;
    return untaken;
}

std::vector<std::string> PlanDocument::UnreadElements() const {
    // The objects no plan took are counted as such; what is inside them is not named again.
    if (objects_)
        for (std::size_t i = 0; i < objects_->size(); ++i)
            if (!taken_[i]) doc_.SetAside((*objects_)[i]);
    return doc_.UnreadElements("Object");
}

std::size_t PlanDocument::UntakenForLackOfMemory() const {
    std::size_t untaken = 0;
    for (std::size_t i = 0; i < taken_.size(); ++i)
        if (!taken_[i] && withoutMemory_[i]) ++untaken;
    return untaken;
}

bool ReadPlanXml(ManagPlan& plan, PlanDocument& document, bool all, const ManagList& photos,
                 const StgFile* file) {
    if (document.Empty()) return true;  // plans without drawings
    const auto& objects = document.Objects();
    return objects && ReadPlanObjects(plan, document, *objects, all, photos, file);
}

bool ReadPlanXml(ManagPlan& plan, const std::string& text, bool all, const ManagList& photos,
                 const StgFile* file) {
    PlanDocument document(text);
    return ReadPlanXml(plan, document, all, photos, file);
}

bool LoadPlansXml(const PlanSet& plans, PlanDocument& document, const ManagList& photos,
                  const StgFile* file) {
    if (document.Empty()) return true;
    bool complete = true;
    for (ManagPlan* plan : plans)
        if (plan && !ReadPlanXml(*plan, document, false, photos, file)) complete = false;
    return complete;
}

bool LoadPlansXml(const PlanSet& plans, const std::string& text, const ManagList& photos,
                  const StgFile* file) {
    PlanDocument document(text);
    return LoadPlansXml(plans, document, photos, file);
}
