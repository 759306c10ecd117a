/*
 * Builds one Orientir whose vertices A, B and C follow the array's order and hands it to the
 * photograph's shape list.
 */
#include "common/MeasuringTriangle.h"

#include <memory>

#include "model/manag/Manag.h"
#include "model/nodes/MapNode.h"
#include "model/nodes/Orientir.h"

void MarkTriangle(Manag& m, const PointD (&at)[3]) {
    auto o = std::make_unique<Orientir>();
    static const char* const names[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) o->AddVertex(std::make_unique<MapNodeOrient>(names[k], at[k]));
    m.list1.Append(o.release());
}
