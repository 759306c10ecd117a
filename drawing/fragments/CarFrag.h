// CarFrag: a vehicle on the plan, seen from above or from the side: three picture pieces
// (front, centre, rear) laid end to end along one axis and sized by the vehicle's length,
// width, wheelbase and front overhang. Owned by a plan's drawing list, a fragment manager
// or the caller of a copy; it owns its pieces.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/fragments/BmpRectFrag.h"
#include "model/nodes/MapNode.h"
#include "model/shape/ConstructionStep.h"

class ManagList;
class ManagPlan;
class StgFile;

inline constexpr const char* kBadCarSizes = "Некорректные размеры.";

class CarFrag : public Shape {
public:
    // Placing steps, which the vehicle tool follows: the point the anchor lands on, the
    // point the axis runs towards, placed.
    enum class Step : int { Anchor = 0, Direction = 1, Done = 2 };
    Step CurrentStep() const { return StepOf<Step>(*this); }
    void GoTo(Step next) { SetStep(*this, next); }

    CarFrag();
    CarFrag(const CarFrag& other);
    CarFrag& operator=(const CarFrag&) = delete;
    ~CarFrag() override;

    ShapeKind Kind() const override { return ShapeKinds::CarFrag; }

    // --- Shape operations ---
    void Draw(Graphics* g, ViewPort* vp) override;
    bool HitTest(Graphics* g, ViewPort* vp) override;
    // The red outline of a hovered fragment.
    void DrawHitMark(Graphics* g, ViewPort* vp) override;
    // The node at the cursor, while the vehicle is moved.
    void RefreshEditPreview(ViewPort* vp) override;
    void OnEditClick(ViewPort* vp) override;
    void CancelEdit() override;
    // The corners of the front, the centre and the rear piece (none for a piece without
    // a picture).
    std::vector<PointD> GetPoints() const override;
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    void Rotate(double angle, double cx, double cy) override;
    void Move(double dx, double dy, double dz) override;
    Shape* Clone() const override;
    void ForEachStoredPoint(const std::function<void(DimPoint&)>& visit) override;
    // True when one of the three pieces' pictures was read only partly.
    bool HasPartlyReadPicture() const override;

    // --- templates and sizes ---
    // Loads the three pieces of `view` (1 top, 2 side) from the template folder; false,
    // with nothing changed, when a file is missing or cannot be read.
    bool LoadTemplate(int view, const std::filesystem::path& folder);
    // Sizes in mm. Refused with "Некорректные размеры." (false, nothing changed) for a
    // length, width or wheelbase of 0, any negative size, or wheelbase + front overhang
    // longer than the vehicle.
    bool Resize(double length, double width, double base, double front);
    static bool SizesValid(double length, double width, double base, double front);

    // --- geometry ---
    void PlacePieces(double x, double y);
    void ComputeBaseLine(PointD a, PointD b, PointD& s, PointD& d) const;
    void LayPieces(PointD s, PointD d);
    void SetAnchorNode(const MapNode& node) { anchor.Assign(node); }
    // Lays the pieces from the two axis points through the anchor.
    void LayFromPoints();
    // The pieces as laid, front to rear (a preview draws them on a laid copy).
    void DrawPieces(Graphics* g, ViewPort* vp);

    // --- placing ---
    // The point a placing or editing click makes: the snapped node's point with its number
    // and pages (the vehicle does not follow the node), else the cursor.
    DimPoint ClickPoint(ViewPort* vp) const;
    // The vehicle tool took an axis point; the redo list empties.
    void TakePoint(const DimPoint& p);
    // Both axis points are taken: the pieces are laid on them and the vehicle is complete.
    void Place();

    // Takes the pieces read from a file or a template (sizes from the pieces).
    void SetPieces(std::unique_ptr<BmpRectFrag> front, std::unique_ptr<BmpRectFrag> centre,
                   std::unique_ptr<BmpRectFrag> rear);
    std::array<BmpRectFrag*, 3> Pieces() const { return {pered.get(), center.get(), zad.get()}; }
    const std::array<PointD, 4>& Outline() const { return outline; }
    double CentreOffset() const { return centreOffset_; }
    double RearOffset() const { return rearOffset_; }

    // --- fields ---
    MapNode anchor;
    std::unique_ptr<BmpRectFrag> pered, center, zad;
    std::array<PointD, 4> outline{};
    PointD baseStart, baseDir;
    double dlina = 0.0, shirina = 0.0, baza = 0.0, kapot = 0.0;  // mm
    int vid = 1;
    int type = 1, kyzov = 1;
    bool loaded = false;
    static constexpr double kOverlap = 0.005;

private:
    // Sizes the pieces from dlina, shirina, baza, kapot and lays them from the origin.
    void ApplySizes();
    void SizePieces();
    // The vehicle as the edit shows it under the mouse (a copy, laid there).
    std::unique_ptr<CarFrag> EditGhost(PointD mouse) const;

    double centreOffset_ = 0.0, rearOffset_ = 0.0;
    double worldLength_ = 0.0, worldWidth_ = 0.0;
    PointD lastMouse_;
    // The axis points and the anchor as an edit found them; a cancelled edit lays the
    // vehicle on them again.
    struct EditStart {
        std::vector<DimPoint> points;
        PointD anchorDrawn;
        Point3 anchorPoint;
    };
    std::optional<EditStart> editStart_;
};

// Reads one "Object" element of type "CarFrag": its pieces' pictures come from `file`, the
// photograph numbers of its ends as `plan`'s nodes and `photos`' translation of the load's
// sort name them now (both may be null: the ends stay as stored).
// Nothing without "vecBeg", a piece, or a piece's picture. Stored sizes that fail the
// resize check leave the pieces' own sizes, without a message. `withoutMemory`, when given,
// is set when a piece's picture found no memory to be decoded in.
std::unique_ptr<CarFrag> ReadCarFrag(const XmlDoc& doc, const XmlDoc::LineRange& element, const StgFile& file,
                                     const ManagPlan* plan = nullptr, const ManagList* photos = nullptr,
                                     bool* withoutMemory = nullptr);
