/*
 * Turns stored numbers and node references into values for the plan being read. A point's node is
 * looked up first; a node found gives the point its own ids, otherwise only the photograph numbers
 * are translated. The optional number readers share one path, in which a missing or unreadable
 * value becomes an empty optional and not a zero.
 */
#include "drawing/shared/PlanObjectXml.h"

#include <cmath>


#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/Orientir.h"
#include "model/shape/NodePoint.h"
#include "model/shape/PhotoRenumbering.h"
#include "model/shape/Shape.h"
#include "platform/text/Numbers.h"

Shape* FindPlanNodeOfPoint(const ManagPlan& plan, const DimPoint& p, const ManagList* photos) {
    const int n = p.nodeNumber;
    if (n == kNotSet) return nullptr;
    // This range has to be handled before the general negative test below, which would turn the
    // vertices away.
    if (n >= -3 && n <= -1) {
        const Orientir* o = plan.FirstOrientir();
        return o ? o->Vertex(n) : nullptr;
    }
    if (n < 0) return nullptr;
    // Zero and negative numbers pass unchanged, as does everything when no photograph list is
    // given.
    auto photo = [&](int stored) { return stored > 0 && photos ? photos->TranslateStoredNumber(stored) : stored; };
    if (IsStationPoint(p)) return plan.FindStationByNumber(photo(n));
    if (IsStoredPage3(p.page3)) return plan.FindMapNodeMonoByNumber(n, photo(p.page3));
    return plan.FindMapNodeByNumber(n, photo(p.page1), photo(p.page2));
}

DimPoint StoredPointNumberedNow(const ManagPlan& plan, const DimPoint& stored, const ManagList* photos,
                                Shape** node) {
    Shape* found = FindPlanNodeOfPoint(plan, stored, photos);
    if (node) *node = found;
    // A found shape that is no NodePoint is still handed out through node, but the point then
    // takes the translation path below.
    if (found && found->AsNodePoint()) return Shape::WithNodeIds(stored, found);
    DimPoint p = stored;
    if (p.nodeNumber == kNotSet || !photos) return p;
    for (int* page : {&p.page1, &p.page2})
        if (*page > 0) *page = photos->TranslateStoredNumber(*page);
    if (IsStoredPage3(p.page3)) p.page3 = photos->TranslateStoredNumber(p.page3);
    return p;
}

std::optional<double> FiniteNumberOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key,
                                     StoredValue value) {
    double v = 0.0;
    const XmlDoc::NumberFound found =
        value == StoredValue::Needed ? doc.FindNeededNumber(e, key, v) : doc.FindNumber(e, key, v);
    if (found != XmlDoc::NumberFound::Read) return std::nullopt;
    return v;
}

std::optional<int> IntNumberOf(const XmlDoc& doc, const XmlDoc::LineRange& e, const std::string& key,
                               StoredValue value) {
    const auto v = FiniteNumberOf(doc, e, key, value);
    return v ? std::optional<int>(ClampToInt(*v)) : std::nullopt;
}

int StoredPlanNumber(const XmlDoc& doc, const XmlDoc::LineRange& object) {
    double v = 0.0;
    const XmlDoc::NumberFound found = doc.FindNumber(object, "orientNumber", v);
    if (found == XmlDoc::NumberFound::Missing) return 1;
    // The range is tested before the cut to int, so 6.9 gives plan 6 while -0.5 gives -1 and not
    // 0.
    if (found == XmlDoc::NumberFound::Unreadable || v < 0.0 || v >= 7.0) return -1;
    return static_cast<int>(v);
}
