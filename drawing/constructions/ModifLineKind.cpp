// The place of the line construction tools' common kind in the kind tree: no entry makes a
// plain ModifLine, its tools' kinds lie below it.
#include "model/shape/ShapeKind.h"

namespace {

const KindParentRegistration kModifLine{ShapeKinds::ModifLine, ShapeKinds::BaseDraw};

}  // namespace
