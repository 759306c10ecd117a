// ViewPrinting: how a view goes onto a printed sheet. The view's content is fitted to the
// printable area with the fine zoom step, in hundredths of an inch, and drawn with a page
// scale of the printer's dots per hundredth of an inch, over a client area that is the
// sheet; the marks the screen shows for the cursor and the selection are left off. The
// view's screen state comes back afterwards whatever happens. A sheet leaves out the
// shapes whose coordinates it cannot hold (PrintGate) and the session counts them for the
// print command's message. PrintSession hands out the pages of one print command.
#pragma once

#include <QPainter>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/PointD.h"
#include "model/shape/PaintGate.h"

class QPrinter;
class Graphics;
class Manag;
class ShapeList;
class ViewPort;

// The printable area in the units the page fit works in: millimetres × 3.8.
struct PrintPage {
    double width = 0.0;
    double height = 0.0;
};
PrintPage PageOf(const QPrinter& printer);

// Width and height of `bounds` (world, y up) under the view matrix.
PointD ExtentUnder(const ViewPort& vp, const RectD& bounds);

// The fit to the page: zoom steps about (0, 0) while the content still fits, then one step
// back; or out until it fits; then the content moves by (3, 3). Both loops are bounded;
// content without extent (one point) keeps its scale.
void FitToPage(ViewPort& vp, const RectD& bounds, PrintPage page);

// What a sheet leaves out of its view: every shape with a key point that is not a number
// or lies farther than kFarCoordinate from the origin (no scene reaches that: the content
// could not be fitted to the sheet around it), and every shape of which a drawing call
// reached beyond kDeviceReach printer dots (coordinates that are not among its key points,
// such as an arc's centre). Each left-out shape is counted once.
class PrintGate final : public PaintGate {
public:
    // World units of the view: metres on the plan, pixels on a photograph.
    static constexpr double kFarCoordinate = ::kFarCoordinate;
    // Some two kilometres of paper at 1200 dpi, and far inside the four thousand million
    // that the PDF writer's number format holds.
    static constexpr double kDeviceReach = 1e8;

    bool Admits(const Shape& shape) override;
    void Paint(Shape& shape, Graphics* g, ViewPort* vp) override;
    int LeftOut() const { return static_cast<int>(leftOut_.size()); }

private:
    std::unordered_set<const Shape*> leftOut_;
};

// What one view does for its sheet.
struct ViewPrintSteps {
    ViewPort* vp = nullptr;
    // The bounds of the content the gate admits, or nothing: the view is then not printed.
    std::function<std::optional<RectD>(PaintGate& gate)> bounds;
    // Paper state on (white background, black pens unless colour, the printing flag) and
    // back off.
    std::function<void()> prepare;
    std::function<void()> restore;
    // The fit on the screen: to the printed content's bounds before the sheet is fitted,
    // to the whole content (no bounds) when the screen comes back.
    std::function<void(const std::optional<RectD>& printed)> fit;
    // The drawing point of the content's top-left corner, moved to the device origin, from
    // the printed content's bounds.
    std::function<PointD(const RectD& printed)> corner;
    // The content, its shapes drawn through the gate.
    std::function<void(Graphics& g, PaintGate& gate)> draw;
};

// What a view draws on paper: `drawn` holds every shape the sheet shows, `blackened` those
// that take black pens and brushes unless the print is in colour.
struct PaperLists {
    std::vector<ShapeList*> blackened;
    std::vector<ShapeList*> drawn;
};

// The paper state of a view: `printing` set, the hover and pick marks of the drawn shapes
// and the node selection put aside, and unless `colour` the blackened shapes black; restore
// gives all of it back as it was.
void SetPaperState(ViewPrintSteps& steps, bool& printing, PaperLists lists, bool colour);
// The same for a manager's own lists: list 1 blackened, both lists drawn.
void SetPaperState(ViewPrintSteps& steps, bool& printing, Manag& manag, bool colour);

// The pages of one print command on one printer: a printer gets one job per view; a PDF
// file, which holds one job only, gets one page per view.
class PrintSession {
public:
    explicit PrintSession(QPrinter& printer) : printer_(printer) {}
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    QPrinter& Printer() { return printer_; }
    // The painter of the next sheet, or null when the printer cannot start.
    QPainter* NextSheet();
    int Sheets() const { return sheets_; }
    // The shapes a view's sheet left out, counted by PrintViewSheet; taking the count
    // clears it for the next view.
    void AddLeftOut(int shapes) { leftOut_ += shapes; }
    int TakeLeftOut() { return std::exchange(leftOut_, 0); }

private:
    QPrinter& printer_;
    QPainter painter_;
    int sheets_ = 0;
    int leftOut_ = 0;
};

// Prints one view on the next sheet of the session; false when the view has nothing to
// print or the printer failed. The view's screen state is restored in every case, and the
// shapes the sheet left out (also when nothing could be printed) are added to the session.
bool PrintViewSheet(PrintSession& session, const ViewPrintSteps& steps);
