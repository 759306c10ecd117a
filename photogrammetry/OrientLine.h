// OrientLine: the stitching line drawn on a photograph from a first to a second stereo node
// that the scenes of two measuring objects share; two such lines make a plan join. Owned
// by the photograph's list 1.
#pragma once

#include <functional>
#include <memory>

#include "model/shape/Shape.h"
#include "model/xml/XmlDoc.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

class Manag;
class ManagList;

class OrientLine : public Shape {
public:
    // The colour, widths and dash style of the current line settings; no bound nodes.
    OrientLine();
    OrientLine(const OrientLine& other);

    ShapeKind Kind() const override { return ShapeKind::OrientLine; }
    Shape* Clone() const override { return new OrientLine(*this); }
    void Draw(Graphics* g, ViewPort* vp) override;
    void DrawCreating(Graphics* g, ViewPort* vp) override;
    // The node the click would take.
    void RefreshCreatePreview(ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The red line over a hovered link.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    // A click on a stereo node adds an end bound to it; any other click is refused with
    // the prompt for the point the line still needs.
    void OnCreateClick(ViewPort* vp) override;
    // A stitching line is not edited once made.
    void OnEditClick(ViewPort*) override {}
    void UpdateComplete() override;
    bool UndoPoint() override { return UndoLastPoint(); }
    bool RedoPoint() override { return RedoLastPoint(); }
    std::vector<PointD> GetPoints() const override;
    // Nothing is written for a line without both ends.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetColor(int r_, int g_, int b_) override;

    // The prompt for a click off any node, by the points the line has.
    static const char* PromptFor(std::size_t pointCount);

    double stripWidth = -1.0;   // -1: a plain line
    double hitWidth = 0.02;     // world units
    int dashStyle = 0;
    Pen arrowPen{QColor::fromRgba(0xFFFFFF00u), 0.05};
    Brush hitBrush;
    bool hoverMark = false;

private:
    void MakePens();
};

// Called with the line when it gets its second point (the open stitching dialog listens).
void SetOrientLineDoneHandler(std::function<void(OrientLine& line)> handler);

// The line of a photograph element: both ends bound to the marks of the reading photograph
// paired with the photograph stored as zavodNumber (translated from the stored order); an
// end whose mark is missing stays out. Null without nodeNumber1, nodeNumber2, zavodNumber.
std::unique_ptr<OrientLine> ReadOrientLine(Manag& photo, const XmlDoc& doc, const XmlDoc::LineRange& element,
                                           const ManagList& photos);
