// BmpRectStream: a picture filled from a stored stream after it is made (project and
// fragment readers, the picture-from-a-stream code). Adds nothing to BmpRect.
#pragma once

#include "model/picture/BmpRect.h"

class BmpRectStream : public BmpRect {
public:
    BmpRectStream() = default;
    ShapeKind Kind() const override { return ShapeKinds::BmpRectStream; }
};
