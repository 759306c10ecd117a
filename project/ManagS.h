// ManagS: the manager of one fragment file ("*.frag"): list 1 holds its picture fragments
// and the anchor the user sets, the preview list owns sorted copies of them. Owned by the
// fragment dialogs and the vehicle template loader, one per preview or piece.
#pragma once

#include <memory>
#include <string>

#include "model/manag/Manag.h"
#include "model/shape/ShapeList.h"
#include "model/xml/StgFile.h"

class BmpRectFrag;

class ManagS : public Manag {
public:
    ManagS();
    ~ManagS() override;

    // Loads the fragments of the file into list 1 (added to what it holds) and, when
    // nothing stopped the reading, fills the preview with copies sorted by hit priority.
    // Every error is shown in a message box.
    void ReadXml(const std::string& path);
    // Starts the file at `path` when list 1 holds something; an error is shown.
    void SaveAs(const std::string& path);
    // Writes the fragments into the started file and puts it in place; an error is shown
    // and keeps any previous file. The manager is emptied in every case.
    void WriteContent();
    // Deletes list 1's shapes, closes the file (without putting an unfinished one in
    // place) and empties the preview.
    void Clear();

    // The preview's shapes, then the current tool's overlay.
    void PaintFragment(Graphics* g, ViewPort* vp);
    bool HasPicture() const;
    // A copy of the first fragment of list 1 for the caller; null when there is none.
    std::unique_ptr<BmpRectFrag> GetFrag() const;
    // The first vehicle of list 1 itself; null when there is none.
    Shape* GetCarFrag() const;
    // Takes the first node of list 1 (the anchor) out of the list and deletes it.
    void RemoveAnchor();
    void HighlightAnchor();
    // The first fragment takes the first node of list 1 as its anchor and a copy of it is
    // returned; without a node the user is told to set one and null is returned.
    std::unique_ptr<BmpRectFrag> AnchoredFrag();
    // The first vehicle of list 1 takes the first node of list 1 as its anchor and a copy
    // of it is returned; without a node the user is told to set one and null is returned.
    std::unique_ptr<Shape> AnchoredCar();
    // The first fragment's length (mm) and, when above 0, width; its placement points
    // become (0, 0) and (10, 0).
    void SetFragSize(double lengthMm, double widthMm);
    // Length in millimetres of the first fragment of list 1; 0 without one.
    double FragLength() const;

    // Appends the shape to list 1 and rebuilds the preview as copies of list 1.
    void AddShape(std::unique_ptr<Shape> shape);
    // Rebuilds the preview as copies of list 1, pictures first (ascending hit priority,
    // equal ones in list order).
    void RefreshDisplayList();
    // The anchor node at the world point `at` (y up) of the preview: replaces any previous
    // anchor, is highlighted and shown. Nothing when the preview shows no picture.
    void PlaceAnchor(PointD at);

    const ShapeList& PreviewList() const { return previewList_; }
    StgFile& FragFile() { return fragFile_; }

private:
    BmpRectFrag* FirstFrag() const;
    Shape* FirstAnchor() const;
    // Reads one "BmpRect" Object; false (nothing added) when an axis point is missing.
    void ReadFragObject(const XmlDoc& doc, const XmlDoc::LineRange& object);
    void FillPreview();

    ShapeList previewList_;
    StgFile fragFile_;
    std::string fragPath_;  // the fragment file being read, for its messages
};

inline constexpr const char* kSetAnchorMessage = "Укажите точку привязки на фрагменте";
