// MyText: a text label of the plan (also read on photographs): a block of Arial text
// standing at an anchor point by one of six anchor positions, optionally framed and joined
// by a leader line to a second point; both points may follow nodes. Owned by a manager's
// list, an undo snapshot or the tool that builds it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <QColor>

#include "geometry/PointD.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/Shape.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

class Font;

// A text size is size x this in metres of em height (size 16 is 1 m).
inline constexpr double kTextSizeToScale = 0.0625;

// Where the text box of w x h stands for an anchor point (plan coordinates, y up): the
// drawing origin (top-left corner, y negated) and the corners top-left, top-right,
// bottom-left, bottom-right in drawing coordinates. Codes 1..6 put the anchor at the box's
// top-left, top-right, bottom-left, bottom-right corner, top centre, bottom centre; any
// other code places the box like 1.
struct TextBoxPlace {
    PointD origin;
    std::array<PointD, 4> corners;
};
TextBoxPlace PlaceTextBox(int anchorCode, PointD anchor, double w, double h);

// A label's colour value: red in the low byte, then green, then blue (parts clamped to
// 0..255); and the opaque colour it names.
unsigned TextColorRef(int r, int g, int b);
QColor TextColor(unsigned colref);

// The size list of the text dialog and of the + and - keys.
inline constexpr std::array<int, 22> kTextSizes = {1,  2,  3,  4,  6,  8,  10, 12, 14, 16, 18,
                                                   20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
// The next size of the list above (up) or below (down) `size`; the ends keep it.
int NextTextSize(int size, bool up);

class MyText : public Shape {
public:
    // Construction steps, which the text tool follows: the click that places the label (and
    // its leader's anchor), then, for a label with a leader, the click that places the
    // leader's end.
    enum class Step : int { PlaceLabel = 0, PlaceLeaderEnd = 1 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    MyText();
    // Copies take everything but the edit backup and are at rest; a copy's text is not
    // marked as given.
    MyText(const MyText& other);
    // Takes the same members as the copy (restoring the edit backup).
    MyText& operator=(const MyText& other);
    ~MyText() override;

    ShapeKind Kind() const override { return ShapeKinds::MyText; }
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The snap target at the cursor, marked while the label or its leader follows it.
    void RefreshEditPreview(ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void CancelEdit() override;
    // The leader end (with the leader), the anchor point and the four corners, all in plan
    // coordinates (y up).
    std::vector<PointD> GetPoints() const override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    // Free points turn (or move) with the plan; bound points stay with their nodes.
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    // A label on a photograph: its free points go with the picture.
    void FollowPictureTurn(const PictureTurn& turn) override;
    Shape* Clone() const override { return new MyText(*this); }
    void SetColor(int r_, int g_, int b_) override;
    // Bound points take their nodes' plan positions; their node numbers stay.
    void UpdateFromNodes() override;
    // A deleted node unbinds its point, which stays where it is.
    void ForgetReferencesTo(const DyingShapes& gone) override;
    // The anchor and the leader end name their nodes by the new numbers.
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;

    // Colour, leader flag, anchor code, scale (em size in metres) and text in one go.
    void SetText(const std::string& text, bool leader, int anchor, unsigned colour, float scale);
    // The text dialog in new-text mode for the label the text tool has just made. True on
    // OK. On Cancel the tools are closed, which deletes this label: the caller must not
    // touch it after a false answer.
    bool AskNewText();
    // One step of the size list from the new-text size; that size and this label's scale
    // follow.
    void StepTextSize(bool up);

    const std::string& Text() const { return str_; }
    float Scale() const { return scale_; }
    int AnchorCode() const { return anchorCode_; }
    bool HasLeader() const { return leader_; }
    unsigned ColorRef() const { return colref_; }
    bool TextDefined() const { return textDefined_; }
    const MyText* EditBackup() const { return editBackup_.get(); }
    // The corners in drawing coordinates (y negated) where the label stands now.
    std::array<PointD, 4> Corners() const;

    // --- placing (the text tool, and the moves after an edit) ---
    // The click's point: a node's (bound), else a line end's or the cursor's (free).
    DimPoint PointOfClick(ViewPort* vp, Shape*& node);
    // The label stands at `p`, following `node` when given; the leader ends there.
    void PlaceAnchor(const DimPoint& p, Shape* node);
    void PlaceLeaderEnd(const DimPoint& p, Shape* node);
    // The label with its anchor at `anchor` (plan coordinates), framed when asked, and the
    // leader line between two plan points.
    void DrawLabel(Graphics* g, ViewPort* vp, PointD anchor, bool frame) const;
    void DrawLeader(Graphics* g, PointD from, PointD to) const;

    DimPoint anchorPoint;  // where the label stands (plan coordinates)
    DimPoint leaderEnd;    // the other end of the leader line; used only with the leader

private:
    Font TextFont() const;
    QString DrawnText() const;
    TextBoxPlace PlaceAt(PointD anchor) const;
    // While the label or its leader end follows the cursor after an edit.
    bool FollowsCursor() const { return editState == kEditMoveShape || editState == kEditMoveLeaderEnd; }
    void DrawHoverOutline(Graphics* g, ViewPort* vp);
    void OpenEditDialog();
    void FinishEdit();
    // The members of the class the copy and the assignment take over (the base fields
    // come with the base's copy).
    void CopyFrom(const MyText& other);

    float scale_ = 1.0f;
    Brush brush_;
    Pen leaderPen_;
    std::string str_;
    int anchorCode_ = 0;
    bool leader_ = false;
    unsigned colref_ = 0;
    std::unique_ptr<MyText> editBackup_;
    bool textDefined_ = false;
};

// The label being moved after an edit (null otherwise); the + and - keys step its size.
// A label clears it when it is deleted, placed or its edit cancelled.
MyText* MovingText();
void SetMovingText(MyText* text);
