// SlineHide: a straight line shown on a photograph, read from the photograph's stored
// objects: drawn like a line (width in photograph pixels), never hit, dragged, moved or
// bound to nodes. Owned by the photograph manager's list 1.
#pragma once

#include "drawing/lines/Sline.h"

class SlineHide : public Sline {
public:
    // A line's settings with the hidden-line width; layer 0.
    SlineHide();
    SlineHide(const SlineHide& other) = default;

    ShapeKind Kind() const override { return ShapeKinds::SlineHide; }
    bool HitTest(Graphics*, ViewPort*) override { return false; }
    void OnEditClick(ViewPort*) override {}
    void CancelEdit() override {}
    void Move(double, double, double) override {}
    // The ends go with the photograph's picture.
    void FollowPictureTurn(const PictureTurn& turn) override;
    Shape* Clone() const override { return new SlineHide(*this); }
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    Shape* HitTestHighlight(Graphics*, ViewPort*) override { return nullptr; }
    Shape* EndNode(int) override { return nullptr; }
    void UpdateFromNodes() override {}
};
