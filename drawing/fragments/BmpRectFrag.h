// BmpRectFrag: a picture fragment laid on the plan to scale along an axis of two points,
// with an anchor point on the picture that lands on the first axis point; its picture,
// copy and XML. Owned by a plan's drawing list, a fragment manager or the caller of a copy.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/nodes/MapNode.h"
#include "model/picture/BmpRectStream.h"
#include "model/shape/ConstructionStep.h"
#include "model/shape/DimPoint.h"

class ManagList;
class ManagPlan;
class StgFile;

class BmpRectFrag : public BmpRectStream {
public:
    // Placing steps, which the fragment tool follows: the point the anchor lands on, the
    // point the axis runs towards, placed.
    enum class Step : int { Anchor = 0, Direction = 1, Done = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    // Layer 75, hit priority -1, no caption, length and width not set (1.0), anchor at
    // (0, 0), fsc 1.0, no picture.
    BmpRectFrag();
    ~BmpRectFrag() override;

    ShapeKind Kind() const override { return ShapeKinds::BmpRectFrag; }

    // --- Shape operations ---
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The red outline of a hovered fragment.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    // The node at the cursor, while the fragment is moved.
    void RefreshEditPreview(ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void CancelEdit() override;
    // Element "Object" type "BmpRect" at the end of the document.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    // Always a new fragment with its own copy of the picture (see the .cpp for the size).
    Shape* Clone() const override;
    void UpdateFromNodes() override;
    void ForgetReferencesTo(const DyingShapes& gone) override;
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;

    // --- size and anchor ---
    void SetAnchorNode(const MapNode& node);
    // Length and width in millimetres; the picture becomes length x width / 1000 and the
    // corners are laid again on the current placement points.
    void SetSizeMm(double lengthMm, double widthMm);
    // One + or - press while the fragment is being placed.
    void ScaleUp();
    void ScaleDown();
    double GetLengthMm() const;

    // --- geometry ---
    // The base line S -> D that puts the anchor on a and runs parallel to a -> b; s and d
    // are left as passed when a equals b.
    void ComputeBaseLine(PointD a, PointD b, PointD& s, PointD& d) const;
    // Stores the placement points and lays the corners of the picture size on them.
    void SetCorners(PointD p1, PointD p2);
    // Corners of the picture size laid on p1 -> p2 (unchanged corners when p1 == p2).
    std::array<PointD, 4> CornersOn(PointD p1, PointD p2) const;
    // The picture drawn on the given corners (a preview; the fragment does not move).
    void DrawOn(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& corners);

    // --- placing ---
    // The point a placing or editing click makes; `bound` becomes the node it snapped to,
    // or null for a free point.
    DimPoint ClickPoint(ViewPort* vp, Shape*& bound) const;
    // The fragment tool took the first (anchor) or the second (direction) point, bound to
    // `node` or free for null; the redo list empties.
    void TakeFirstPoint(const DimPoint& p, Shape* node);
    void TakeSecondPoint(const DimPoint& p, Shape* node);
    // Both points are taken: the picture is laid on them and the fragment is complete.
    void Place();

    // --- picture ---
    // Takes the bytes as the fragment's picture, sizes it by length and width and lays it
    // on the axis first -> second. Err "Failed to load picture." when nothing decodes.
    void LoadFromStream(PictureBytes bytes, const std::string& key, const DimPoint& first, const DimPoint& second);
    // The user chooses a picture file; false when cancelled or the path is empty.
    bool ChoosePictureFile();
    // Decodes a picture file; true for a picture of non-zero size, which is then laid on
    // (0, 0), (10, 0), complete and keyed by the file's name and modification time.
    bool LoadPictureFile(const std::string& path);
    // The element "BmpRect" with the same children, inserted before `pos` (vehicles).
    XmlDoc::Position WriteAsChild(XmlDoc& doc, XmlDoc::Position pos);

    // --- fields ---
    double length = 1.0;      // along the axis, mm x planScale; 1.0: not set
    double width = 1.0;       // across the axis, mm x planScale; 1.0: not set
    MapNode anchor;           // its drawn point is the anchor offset (smx, smy)
    std::string fileTitle;    // picture file name without folder and extension
    double fsc = 1.0;         // factor of the anchor offset
    bool anchorSet = false;   // the anchor was taken from a fragment preview
    static constexpr double kScaleStep = 1.0081;

private:
    // The children of the element, before its closing line `end`.
    void WriteChildren(XmlDoc& doc, XmlDoc::Position end);
    // Corners laid from the axis a -> b through the anchor; nothing when a equals b.
    void LayFromAxis(PointD a, PointD b);
    void LayFromPoints();
    // The axis points as Move would leave them, and the corners laid from them.
    std::array<PointD, 4> CornersMovedBy(double dx, double dy) const;
    std::array<PointD, 4> CornersTurnedTo(PointD mouse) const;
    // One + or - press by `factor` on the sides bFragScaleX and bFragScaleY select.
    void ScaleBy(double factor);
    double PlanScale() const;

    std::unique_ptr<BmpRectFrag> editBackup_;
    PointD lastMouse_{0.0, 0.0};
};

// Reads one fragment element ("Object" of type "BmpRect", or a vehicle's "BmpRect") of a
// plan document: its picture comes from `file`, its bound nodes from `plan` (may be null:
// every point stays free), its stored photograph numbers through `photos`' translation of
// the load's sort when given. Nothing (no message) without "name", "vecBeg" or "vecEnd", when
// the picture stream cannot be opened or when it does not decode; `withoutMemory`, when
// given, is set when the decode found no memory for the bitmap.
std::unique_ptr<BmpRectFrag> ReadBmpRectFrag(const XmlDoc& doc, const XmlDoc::LineRange& element,
                                             const StgFile& file, ManagPlan* plan,
                                             const ManagList* photos = nullptr, bool* withoutMemory = nullptr);

// The measuring object a stored fragment or vehicle belongs to, read before the object:
// 1 without the element; a value out of 1..6 gives 0, which names no plan.
int StoredPictureOrientNumber(const XmlDoc& doc, const XmlDoc::LineRange& object);

inline constexpr const char* kPictureFileFilter =
    "GIF|*.GIF|JPEG|*.JPG;*.JPEG;*.JPE;*.JFIF|BMP|*.BMP;*.DIB;*.RLE|TIFF|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|";
