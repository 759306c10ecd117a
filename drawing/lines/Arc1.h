// Arc1: a circular arc of the plan, plain (between the two trimmed lines of a fillet) or
// an angle arc with an arrow head at each end and its sweep written in degrees. Owned by a
// plan's drawing list, or by the tool that made it until the tool hands it over.
#pragma once

#include <QRectF>
#include <array>
#include <string>

#include "geometry/PointD.h"
#include "model/shape/Shape.h"

class Pen;

// Drawing layers of the two kinds.
inline constexpr int kAngleArcLayer = 90;
inline constexpr int kPlainArcLayer = 50;

class Arc1 : public Shape {
public:
    // Angles in degrees as the graphics layer takes them: clockwise on the screen from +x.
    // Black, pen width dimWid; an angle arc also gets its text. The makers then call SetStyle.
    Arc1(PointD centre_, double radius, float start, float sweep, bool withArrows);
    Arc1(const Arc1& other);
    Arc1& operator=(const Arc1&) = delete;
    ~Arc1() override;

    ShapeKind Kind() const override { return ShapeKinds::Arc1; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // Two clicks while dimensions are shown: take up the radius, drop it at the cursor.
    void OnEditClick(ViewPort* vp) override;
    void CancelEdit() override { editState = kEditIdle; }
    std::vector<PointD> GetPoints() const override { return {}; }
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    Shape* Clone() const override { return new Arc1(*this); }
    void SetColor(int r_, int g_, int b_) override;

    // The arc itself, no hover mark; an angle arc also its arrow heads and its text. What
    // the tools that make arcs show as their preview.
    void DrawArc(Graphics* g, ViewPort* vp) const;
    // Colour and pen width.
    void SetStyle(int r_, int g_, int b_, double width);
    // New geometry; the text anchor follows and the arc moves to layer 90, whatever its kind.
    void SetGeometry(PointD centre_, double radius, float start, float sweep);
    // The angle value and its text "45.0гр".
    void SetAngleText(double v);
    // The anchor: the middle of the arc, where the text's top-left corner stands.
    void UpdateTextPoint();

    const std::string& Text() const { return text; }
    double AngleValue() const { return angleValue; }
    PointD TextAnchor() const { return textAnchor; }
    // Top-left, top-right, bottom-left, bottom-right of the text at its anchor, in drawing
    // coordinates (y down); as the last hit test measured it.
    const std::array<PointD, 4>& TextBox() const { return textBox; }

    PointD centre;          // world, y up (cenx, ceny)
    double rad = 0.0;       // radius in world units
    double picsPlan = 0.0;  // pen width
    float startAng = 0.0f;  // degrees, clockwise on the screen from +x
    float endAng = 0.0f;    // the sweep, clockwise on the screen from the start
    bool bStrel = false;    // an angle arc

private:
    // The arc's box in drawing coordinates.
    QRectF ArcRect() const;
    Pen ArcPen() const;
    std::array<PointD, 4> MeasureTextBox() const;
    void DrawHoverMark(Graphics* g) const;

    std::string text;
    double angleValue = 0.0;
    PointD textAnchor;
    std::array<PointD, 4> textBox{};
};
