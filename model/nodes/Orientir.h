// Orientir: the measuring object, the triangle A, B, C clicked counter-clockwise on a
// photograph or placed on a plan, with the side-view vertex. Owns its vertices; the
// Orientir itself is owned by a manager's list.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Pen.h"

// The message of a triangle clicked clockwise.
extern const char* const kClockwiseMessage;

class Orientir : public Shape {
public:
    // Construction steps, which the measuring-object tool follows: the vertices A, B, C,
    // complete. The step is the number of vertices held.
    enum class Step : int { A = 0, B = 1, C = 2, Done = 3 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    Orientir();
    Orientir(const Orientir& other);

    // --- Shape ---
    ShapeKind Kind() const override { return ShapeKinds::Orientir; }
    Shape* Clone() const override { return new Orientir(*this); }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The rings of the hovered vertices its hit test draws.
    void AddSnapMarks(std::vector<SnapMark>& marks) const override;
    // What the vertices' hit tests draw, for the vertices the hit test tests.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    // Its own hover flag with its vertices' and the side-view vertex's.
    unsigned HoverLook() const override;
    void ClearMarks() override;
    void OnEditClick(ViewPort* vp) override;
    void UpdateComplete() override;
    void CancelEdit() override { UpdateComplete(); }
    std::vector<PointD> GetPoints() const override;
    // Nothing unless there are exactly three vertices.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void SetPrintColors(bool mono) override;
    void Move(double dx, double dy, double dz) override;
    void Rotate(double angle, double cx, double cy) override;
    // The vertices, also those taken back, go with the photograph's picture.
    void FollowPictureTurn(const PictureTurn& turn) override;
    // -1, -2, -3 give A, B, C (C is the side-view vertex while vidPlan is 2); null otherwise.
    Shape* GetVertexByNumber(int number) override;
    bool FindVertexUnderCursor(PointD& point, int& number) override;
    void SetVertexMarkerSize(double size) override;

    // Empties the redo list, then appends the vertex.
    void AddVertex(std::unique_ptr<MapNodeOrient> vertex);
    // The last vertex goes to the redo list, or comes back from it; false when there is none.
    bool TakeBackVertex();
    bool GiveBackVertex();
    // The drawn points of the vertices, A first.
    std::vector<PointD> DrawnPoints() const;
    // Vertex A, B, C by -1, -2, -3; null for any other number or a missing vertex.
    MapNodeOrient* Vertex(int n) const;
    // A and B give themselves; C and the side-view vertex give C unless the plan shows the
    // side view; anything else gives the side-view vertex.
    MapNodeOrient* ResolveVertexPoint(const Shape* vertex);
    // The plan marker size on the three vertices of a plan measuring object.
    void ApplyMarkerSize();
    void RotateAboutX(double angle);
    void RotateAboutY(double angle);

    // The counter-clockwise test on the first three points (y up); fewer points pass.
    static bool CheckCounterClockwise(const std::vector<PointD>& points);
    static bool CheckCounterClockwise(const std::vector<std::unique_ptr<MapNodeOrient>>& vertices);

    // The vertex points of an "Orientir" element; false unless all six numbers are there.
    // A vertex or number missing is noted in the document's tally (XmlDoc::NoteMissing).
    static bool ReadVertexPoints(const XmlDoc& doc, const XmlDoc::LineRange& object, std::array<PointD, 3>& out);

    MapNodeOrient sideMark{"C", PointD()};
    std::vector<std::unique_ptr<MapNodeOrient>> vertices;
    std::vector<std::unique_ptr<MapNodeOrient>> redo;
    Pen sidePen{QColor::fromRgba(0xFF0000FFu), 0.0};
    Pen cursorPen{QColor::fromRgba(kNodeGreen), 0.2};

private:
    // A plan measuring object of the plan on show while the plan shows the side view.
    bool InSideView() const;
    // Plan measuring objects carry the plan flag on themselves or their vertices.
    bool OnPlan() const;
    // Visits the vertices whose marks the hit test shows: on a plan those it tests (A and B
    // and the side-view vertex in the side view, else all), off a plan those up to the
    // first one hovered, where its test stops.
    template <class Self, class Visit>
    static void ForMarkedVertices(Self& self, Visit visit);
};
