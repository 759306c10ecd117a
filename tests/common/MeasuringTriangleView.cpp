// VertexC of MeasuringTriangle.h: it reaches the photograph views, so it is built with the
// helpers of the frame tests, apart from MarkTriangle, which the tests below the frame use.
#include "common/MeasuringTriangle.h"

#include <stdexcept>

#include "app/views/PhotoView.h"
#include "model/manag/Manag.h"
#include "model/nodes/Orientir.h"

MapNodeOrient& VertexC(PhotoView& view) {
    auto* orientir = dynamic_cast<Orientir*>(view.ShownManag()->FindOrientir());
    if (!orientir || orientir->vertices.size() != 3) throw std::logic_error("no measuring object");
    return *orientir->vertices[2];
}
