// OrientLine: the stitching line drawn on a photograph from a first to a second stereo node
// that the scenes of two measuring objects share; two such lines make a plan join. Owned
// by the photograph's list 1.
#pragma once

#include <functional>
#include <memory>

#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "model/xml/XmlDoc.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

class Manag;
class ManagList;
class MapNode;

class OrientLine : public Shape {
public:
    // Construction steps, which the stitching-line tool follows: the first end, the second,
    // complete. The step is the number of ends taken.
    enum class Step : int { First = 0, Second = 1, Done = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // The colour, widths and dash style of the current line settings; no bound nodes.
    OrientLine();
    OrientLine(const OrientLine& other);

    ShapeKind Kind() const override { return ShapeKinds::OrientLine; }
    Shape* Clone() const override { return new OrientLine(*this); }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    void ClearMarks() override { hover = hoverMark = false; }
    // The red line over a hovered link.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    // A stitching line is not edited once made.
    void OnEditClick(ViewPort*) override {}
    void UpdateComplete() override;
    // The stereo mark at the cursor that can carry an end (a mark paired with another
    // photograph); null when the cursor is on none.
    MapNode* StereoMarkAtCursor(ViewPort* vp);
    // The tool took an end on `node`: bound to it, at its point with its number and pages;
    // the redo list empties.
    void TakeEnd(MapNode& node);
    // The last end taken back, or given again; false when there is none.
    bool TakeBackEnd() { return UndoLastPoint(); }
    bool GiveBackEnd() { return RedoLastPoint(); }
    // Tells the handler below that the line has its second end.
    void TellDone();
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
