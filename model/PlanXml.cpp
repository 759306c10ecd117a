#include "model/PlanXml.h"

#include <cmath>
#include <map>

#include "drawing/DimLine.h"
#include "drawing/DimLineXml.h"
#include "model/Err.h"
#include "model/ManagList.h"
#include "model/ManagPlan.h"
#include "model/Shape.h"

namespace {

// The class readers, by the "type" attribute they read.
std::map<std::string, ShapeXmlReader>& Readers() {
    static std::map<std::string, ShapeXmlReader> readers;
    return readers;
}

// The classes the plan reads besides its dimension lines.
bool IsPlanDrawingType(const std::string& type) {
    static const char* const kTypes[] = {"Sline",    "Spline",    "DimSpline", "Voronka", "DimPlan",
                                         "MyText",   "RectShape", "Arc1",      "BmpRect", "CarFrag"};
    for (const char* t : kTypes)
        if (type == t) return true;
    return false;
}

// The measuring object a stored DimLine belongs to; one without the element is plan 1's.
int DimLineOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    double v = 0.0;
    if (!doc.GetNumber(object, "orientNumber", v) || !std::isfinite(v)) return 1;
    return std::abs(v) < 1e9 ? static_cast<int>(v) : -1;
}

// Puts a read shape into the plan's drawing: owned by the drawing, its owner list the
// plan's point list (so snapping from it finds the plan's nodes).
void KeepOnPlan(ManagPlan& plan, std::unique_ptr<Shape> shape, bool all) {
    shape->planFlag = true;
    shape->owner = &plan.list1;
    if (all) shape->orientNumber = plan.orientNumber;
    plan.list2.PushBack(shape.release());
}

void ReadObject(ManagPlan& plan, const XmlDoc& doc, const XmlDoc::LineRange& object, bool all,
                const ManagList& photos) {
    std::string type;
    doc.GetAttr(object.begin, "type", type);
    if (type == "DimLine") {
        // With `all` the merged plan keeps its dimensions, like every other object.
        if (!all && DimLineOrientNumber(doc, object) != plan.orientNumber) return;
        if (std::unique_ptr<DimLine> line = ReadDimLineOnPlan(doc, object, plan, &photos))
            KeepOnPlan(plan, std::move(line), all);
        return;
    }
    if (!IsPlanDrawingType(type)) return;
    const ShapeXmlReader* reader = FindShapeXmlReader(type);
    if (!reader) return;
    // A shape the plan does not keep is deleted here, with the unique_ptr.
    std::unique_ptr<Shape> shape = (*reader)(doc, object, plan, photos);
    if (shape && (all || shape->orientNumber == plan.orientNumber)) KeepOnPlan(plan, std::move(shape), all);
}

}  // namespace

void RegisterShapeXmlReader(const std::string& type, ShapeXmlReader reader) { Readers()[type] = std::move(reader); }

const ShapeXmlReader* FindShapeXmlReader(const std::string& type) {
    const auto it = Readers().find(type);
    return it == Readers().end() || !it->second ? nullptr : &it->second;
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

bool ReadPlanXml(ManagPlan& plan, const std::string& text, bool all, const ManagList& photos) {
    if (text.empty()) return true;  // plans without drawings
    try {
        XmlDoc doc;
        doc.LoadStream(text);
        for (const XmlDoc::LineRange& object : doc.FindChildren(doc.Lines(), "Object"))
            ReadObject(plan, doc, object, all, photos);
    } catch (const Err&) {
        return false;
    }
    return true;
}

bool LoadPlansXml(const PlanSet& plans, const std::string& text, const ManagList& photos) {
    bool complete = true;
    for (ManagPlan* plan : plans)
        if (plan && !ReadPlanXml(*plan, text, false, photos)) complete = false;
    return complete;
}
