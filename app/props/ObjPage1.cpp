/*
 * Loads working copies of the size, decimals and rotation settings once, when the page is built,
 * and then changes them one arrow step at a time. An accepted step updates the copy, writes the
 * setting, passes the change to the photographs, plan or orientation it affects and rewrites the
 * edits. A refused step returns before its own value is touched. Because the copies are not read
 * again, a setting changed elsewhere while the page exists is replaced by the page's next step of
 * that value.
 */
#include "app/props/ObjPage1.h"

#include <QFormLayout>
#include <QLabel>
#include <numbers>

#include "app/props/PageTargets.h"
#include "app/props/UpDownEdit.h"
#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "platform/text/Numbers.h"

namespace {

constexpr float kPhotoStep = 0.1f, kPhotoBound = 0.5f;
constexpr float kPlanStep = 0.002f, kPlanBound = 0.002f;

// A size steps in single precision; lowering stops once the value is no longer above
// its bound, raising has no bound.
bool StepSize(float& value, int direction, float step, float bound) {
    if (direction > 0) {
        value += step;
        return true;
    }
    // The bound is tested before the subtraction, so the result may end below it: 0.55 on a
    // photograph steps to 0.45, and only the next step down is refused. From 0.6 the value reaches
    // 0.5 and stops there.
    if (!(value > bound)) return false;
    value -= step;
    return true;
}

QString SizeText(float value) { return QString::fromStdString(FormatG(value, 6)); }

}  // namespace

ObjPage1::ObjPage1(QWidget* parent) : QWidget(parent) {
    setObjectName("ObjPage1");
    auto* form = new QFormLayout(this);
    auto add = [&](const char* label, UpDownEdit*& edit, const char* name, void (ObjPage1::*step)(int)) {
        edit = new UpDownEdit(this);
        edit->setObjectName(name);
        auto* text = new QLabel(QString::fromUtf8(label), this);
        // Only the long decimals caption wraps: a wrapped short caption is given the row
        // height of its field and loses its second line.
        text->setWordWrap(&edit == &decimalsEdit_);
        form->addRow(text, edit);
        // Each field's arrows go straight to its own step method, which receives the direction.
        connect(edit, &UpDownEdit::Stepped, this, step);
    };
    add("Кол-во знаков после запятой на размерной линии:", decimalsEdit_, "1091", &ObjPage1::StepDecimals);
    add("Шрифт узлов на снимке", nodeSizeEdit_, "10274", &ObjPage1::StepNodeSize);
    add("Шрифт узлов на Плане", nodeSizePEdit_, "10275", &ObjPage1::StepNodeSizePlan);
    add("Шрифт размеров на Плане", dimFontEdit_, "10352", &ObjPage1::StepDimFont);
    add("Разворот плана, град", angleEdit_, "10350", &ObjPage1::StepRotation);

    const CommonData& data = Frame().Data();
    decimals_ = data.iZnak;
    nodeSize_ = static_cast<float>(data.nodeSize);
    nodeSizeP_ = static_cast<float>(data.nodeSizeP);
    dimFont_ = static_cast<float>(data.dimFontPlan);
    angle_ = data.zAngRot;
    WriteEdits();
}

void ObjPage1::WriteEdits() {
    decimalsEdit_->SetText(QString::number(decimals_));
    nodeSizeEdit_->SetText(SizeText(nodeSize_));
    nodeSizePEdit_->SetText(SizeText(nodeSizeP_));
    dimFontEdit_->SetText(SizeText(dimFont_));
    angleEdit_->SetText(QString::fromStdString(FormatG(angle_, 15)));
}

void ObjPage1::StepDecimals(int direction) {
    const int next = decimals_ + direction;
    if (!CommonData::DecimalsAccepted(next)) return;
    decimals_ = next;
    // The setting is stored before the recompute, so whatever reads it during the rebuild finds
    // the new count.
    Frame().Data().iZnak = decimals_;
    RecomputeOrientation(false);  // every dimension text is rebuilt
    WriteEdits();
}

void ObjPage1::StepNodeSize(int direction) {
    if (!StepSize(nodeSize_, direction, kPhotoStep, kPhotoBound)) return;
    Frame().Data().nodeSize = nodeSize_;
    // Without a photo set the new size is still stored in the settings.
    if (ManagList* photos = Frame().PhotoSet()) photos->SetMarkerSizeAll(nodeSize_);
    Frame().RedrawView(ViewSide::Left);
    Frame().RedrawView(ViewSide::Right);
    WriteEdits();
}

void ObjPage1::StepNodeSizePlan(int direction) {
    const CommonData& data = Frame().Data();
    // Label and dimension sizes that read the same to three decimals move together.
    if (FormatFixed(data.nodeSizeP, 3) == FormatFixed(data.dimFontPlan, 3)) StepDimFont(direction);
    // The comparison above must come before this step, while both settings still hold their old
    // values. With both at 0.010 one step up gives 0.012 for each; with 0.010 and 0.014 the labels
    // move alone until the two meet.
    if (!StepSize(nodeSizeP_, direction, kPlanStep, kPlanBound)) return;
    Frame().Data().nodeSizeP = nodeSizeP_;
    if (ManagPlan* plan = PageShownPlan()) plan->SetMarkerSize(nodeSizeP_);
    Frame().RedrawView(ViewSide::Plan);
    WriteEdits();
}

void ObjPage1::StepDimFont(int direction) {
    if (!StepSize(dimFont_, direction, kPlanStep, kPlanBound)) return;
    CommonData& data = Frame().Data();
    data.dimFontPlan = dimFont_;
    // The width follows the text size, 0.01 giving 0.0166, and both are set before the dimensions
    // are recomputed.
    data.dimWid = 1.66f * dimFont_;
    if (ManagPlan* plan = PageShownPlan()) plan->RecomputeDims();
    Frame().RedrawView(ViewSide::Plan);
    WriteEdits();
}

void ObjPage1::StepRotation(int direction) {
    const double degrees = direction > 0 ? angleStep_ : -angleStep_;
    // The plan turns by the increment, not by the total angle, so the two agree only while each
    // step reaches both.
    if (ManagPlan* plan = PageShownPlan()) plan->RotateAboutZ(degrees * std::numbers::pi / 180.0, PointD(0, 0), true);
    angle_ += degrees;
    // One correction keeps the angle in 0 up to but not including 360 if it started there: 359 + 1
    // becomes 0, and 0 - 1 becomes 359.
    if (angle_ >= 360) angle_ -= 360;
    if (angle_ < 0) angle_ += 360;
    Frame().Data().zAngRot = angle_;
    WriteEdits();
}

void ObjPage1::StoreOnClose() { Frame().Data().iZnak = decimals_; }
