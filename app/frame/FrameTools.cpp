/*
 * Passes the frame's tool commands on to the photo managers, the shown plan and the settings, and
 * answers what those commands need to know first. Shown and Plan look up their manager at each
 * call, so a change of photo or plan takes effect at once. Plan commands do nothing when no plan
 * is on show. The methods that work on one side's photo take its manager as present, and
 * BothPhotosShown is the test for that.
 */
#include "app/frame/FrameTools.h"

#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "drawing/text/MyText.h"
#include "drawing/tools/FragmentTool.h"
#include "drawing/tools/TextTool.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/shape/Shape.h"
#include "model/shape/ShapeFactory.h"
#include "model/tools/create/NewShape.h"
#include "model/tools/edit/EditShapePlan.h"
#include "model/xml/XmlValue.h"
#include "project/ui/FragSetDlg.h"

// Any side other than Left is served by the right manager.
Manag* FrameTools::Shown(Side side) const {
    const ManagList& photos = frame_.Photos();
    return side == Side::Left ? photos.LeftManag() : photos.RightManag();
}

// Null both without a plan view and when the view shows no plan, so callers need only one test.
ManagPlan* FrameTools::Plan() const { return frame_.Plans() ? frame_.Plans()->ShownPlan() : nullptr; }

void FrameTools::ResetToolAll() { frame_.Photos().ResetToolAll(); }

// Works on whatever tool the plan has now; the plan is taken to have a current tool whenever it is
// shown.
void FrameTools::EndPlanTool() {
    if (ManagPlan* plan = Plan()) plan->CurrentTool()->GiveUp();
}

void FrameTools::EndPhotoTools() {
    for (Side side : {Side::Left, Side::Right}) Shown(side)->CancelTool();
}

void FrameTools::StartNewShapeAll(ToolCode code) { frame_.Photos().StartNewShapeAll(code); }

void FrameTools::StartPlanShape(ToolCode code) {
    if (ManagPlan* plan = Plan()) plan->StartNewShape(code);
}

void FrameTools::StartPhotoShape(Side side, ToolCode code) { Shown(side)->StartNewShapeOnPhoto(code); }

void FrameTools::StartDeleteToolAll() { frame_.Photos().StartDeleteToolAll(); }

void FrameTools::SetPlanEditTool() {
    if (ManagPlan* plan = Plan()) plan->SetCurrentTool(plan->EditShapePlanTool());
}

// Each manager gets its own edit tool, so the two photos are edited independently.
void FrameTools::SetPhotoEditTools() {
    for (Side side : {Side::Left, Side::Right}) {
        Manag* m = Shown(side);
        m->SetCurrentTool(m->EditShapeTool());
    }
}

void FrameTools::StartTextTool() {
    if (PlanView* plans = frame_.Plans()) plans->StartTextTool();
}

namespace {

// The tool of the label being written on `plan`, or null.
TextTool* WrittenText(const ManagPlan* plan) {
    // Construction() is whatever the new-shape tool is building. The cast gives null both when
    // that is nothing and when it is another kind of shape, so callers need a single test.
    return plan ? dynamic_cast<TextTool*>(plan->NewShapeTool()->Construction()) : nullptr;
}

}  // namespace

bool FrameTools::PlanTextBeingWritten() const { return WrittenText(Plan()) != nullptr; }

// The label being moved is held outside the frame and the plan, by SetMovingText and MovingText,
// so it does not depend on which plan is shown.
void FrameTools::ForgetMovingText() { SetMovingText(nullptr); }

bool FrameTools::IsMovingText() const { return MovingText() != nullptr; }

void FrameTools::StepTextSize(bool up) {
    // The label being written in the text mode, else the one being moved after an edit.
    const ManagPlan* plan = Plan();
    // In text mode with a plan shown, only the label being written can change. If none is, nothing
    // happens: the else belongs to the outer test, so a label being moved is not resized instead.
    if (frame_.ToolMode == ToolText && plan) {
        if (TextTool* writing = WrittenText(plan)) writing->StepTextSize(up);
    } else if (MyText* moving = MovingText()) {
        moving->StepTextSize(up);
    }
}

namespace {

// The placing of a picture fragment on the plan (never a vehicle), or null.
FragmentTool* PendingFragment(const ManagPlan* plan) {
    return plan ? dynamic_cast<FragmentTool*>(plan->NewShapeTool()->Construction()) : nullptr;
}

}  // namespace

// Needs both the setting and a fragment now being placed; either alone is not enough.
bool FrameTools::FragmentScalable() const { return frame_.Data().bFragScale && PendingFragment(Plan()); }

// Tests only for a fragment being placed, not the bFragScale setting, so a caller that must
// respect the setting asks FragmentScalable first.
void FrameTools::ScaleFragment(bool up) {
    FragmentTool* placing = PendingFragment(Plan());
    if (!placing) return;
    // Scaled before the dialog text is made, so the length shown is the new one. The dialog may be
    // closed; the scaling holds all the same.
    placing->Scale(up);
    // The library dialog's length text, spelt as the window has always shown it.
    if (FragSetDlg* dialog = FragSetDlg::Instance())
        dialog->SetLengthText(QString::fromStdString("Длинна: " + FormatDouble(placing->LengthMm(), 0) + " мм"));
}

float FrameTools::MarkerRadius() const { return frame_.Data().markerRadius; }
void FrameTools::SetMarkerRadius(float radius) { frame_.Data().markerRadius = radius; }
float FrameTools::MarkerAspect() const { return frame_.Data().markerAspect; }
void FrameTools::SetMarkerAspect(float aspect) { frame_.Data().markerAspect = aspect; }
int FrameTools::LineToolKind() const { return frame_.Data().lineToolKind; }

// Ask this before the methods that take a Side, and before EndPhotoTools, SetPhotoEditTools and
// PairedNodeCount: they use the managers without a null test.
bool FrameTools::BothPhotosShown() const { return Shown(Side::Left) && Shown(Side::Right); }

bool FrameTools::HasMeasuringObject(Side side) const { return Shown(side)->FindOrientir() != nullptr; }

int FrameTools::OrientNumber(Side side) const { return Shown(side)->orientNumber; }

// Read from the settings, not counted on the photos.
int FrameTools::MeasuringObjectCount() const { return frame_.Data().iMultiOrient; }

bool FrameTools::GeneralPlanShown() const { return frame_.Plans() && frame_.Plans()->IsGeneralPlanShown(); }

void FrameTools::SelectPlan(int number) {
    if (PlanView* plans = frame_.Plans()) plans->SelectPlan(number);
}

// Each photo collects its nodes against the other's list1, and the larger count wins: 5 on the
// left and 7 on the right give 7. Both calls share the two vectors, whose contents are not used
// here. Both managers must be present.
int FrameTools::PairedNodeCount() const {
    Manag* left = Shown(Side::Left);
    Manag* right = Shown(Side::Right);
    std::vector<double> errors, bases;
    const int onLeft = left->CollectNodesOfPhoto(&right->list1, errors, bases);
    const int onRight = right->CollectNodesOfPhoto(&left->list1, errors, bases);
    return std::max(onLeft, onRight);
}

// Goes through the whole photo set, not just the two photos on show, and stops at the first line
// found.
bool FrameTools::AnyOrientLine() const {
    for (const auto& m : frame_.Photos().photos)
        if (m->FindOrientLine()) return true;
    return false;
}

void FrameTools::RemoveAllStitchLines() { frame_.Photos().RemoveAllStitchLines(); }

void FrameTools::UndoPlan() {
    if (PlanView* plans = frame_.Plans()) plans->UndoCurrentPlan();
}

void FrameTools::RedoPlan() {
    if (PlanView* plans = frame_.Plans()) plans->RedoCurrentPlan();
}

// The photos are checkpointed first, whether or not a plan is shown. The plan works the other way
// round: its snapshot is pushed after the deletion and only if DeleteSelection reports true, so a
// call that deletes nothing adds no empty undo step.
void FrameTools::DeleteSelected() {
    frame_.Photos().CheckpointAll();
    ManagPlan* plan = Plan();
    if (plan && plan->CurrentTool()->DeleteSelection()) plan->PushUndoSnapshot();
}
