/*
 * Keeps two dimension line colours, one for the photographs and one for the plan, as separate red,
 * green and blue numbers in the shared frame settings. Choosing a colour writes the settings and
 * repaints the button that shows it, without touching the drawing. The apply buttons ask the
 * photographs or the plan on show to recolour their dimension lines and then redraw the views.
 */
#include "app/props/ObjPage4.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/props/PageTargets.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/manag/ManagPlan.h"

ObjPage4::ObjPage4(QWidget* parent) : QWidget(parent) {
    setObjectName("ObjPage4");
    auto* column = new QVBoxLayout(this);
    // `colour` is a reference to the member pointer, so each call also sets photoColor_ or
    // planColor_. A null label leaves the row with its two buttons only.
    auto group = [&](const char* title, const char* label, QPushButton*& colour, const char* colourId,
                     const char* applyId, bool plan) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* row = new QHBoxLayout(box);
        if (label) row->addWidget(new QLabel(QString::fromUtf8(label), box));
        colour = new QPushButton(box);
        colour->setObjectName(colourId);
        colour->setFixedSize(48, 22);
        row->addWidget(colour);
        auto* apply = new QPushButton(QStringLiteral("Применить ко всем"), box);
        apply->setObjectName(applyId);
        row->addWidget(apply);
        column->addWidget(box);
        // `plan` is captured by value because the slots run long after this lambda's parameters
        // are gone.
        connect(colour, &QPushButton::clicked, this, [this, plan] { ChooseColor(plan); });
        connect(apply, &QPushButton::clicked, this, [this, plan] { plan ? ApplyToPlan() : ApplyToPhotos(); });
    };
    group("Цвет объектов на снимках", "Размерная линия", photoColor_, "10400", "1009", false);
    group("Цвет объектов на Плане", nullptr, planColor_, "10401", "10179", true);
    column->addStretch(1);

    // This must follow both group() calls: ShowColor dereferences the buttons they create.
    const CommonData& data = Frame().Data();
    ShowColor(photoColor_, QColor(data.rDimLine, data.gDimLine, data.bDimLine));
    ShowColor(planColor_, QColor(data.rDimLineP, data.gDimLineP, data.bDimLineP));
}

void ObjPage4::ShowColor(QPushButton* button, const QColor& color) {
    // name() gives the form #rrggbb, so 255, 128, 0 becomes "#ff8000".
    button->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

void ObjPage4::ChooseColor(bool plan) {
    const CommonData& data = Frame().Data();
    const QColor current = plan ? QColor(data.rDimLineP, data.gDimLineP, data.bDimLineP)
                                : QColor(data.rDimLine, data.gDimLine, data.bDimLine);
    const QColor chosen = QColorDialog::getColor(current, this);
    // A cancelled dialog returns an invalid colour, whose components read as 0; without this test,
    // cancelling would store black.
    if (!chosen.isValid()) return;
    plan ? SetPlanColor(chosen) : SetPhotoColor(chosen);
}

void ObjPage4::SetPhotoColor(const QColor& color) {
    CommonData& data = Frame().Data();
    data.rDimLine = color.red();
    data.gDimLine = color.green();
    data.bDimLine = color.blue();
    ShowColor(photoColor_, color);
}

void ObjPage4::SetPlanColor(const QColor& color) {
    CommonData& data = Frame().Data();
    data.rDimLineP = color.red();
    data.gDimLineP = color.green();
    data.bDimLineP = color.blue();
    ShowColor(planColor_, color);
}

void ObjPage4::ApplyToPhotos() {
    // Either side may show no photograph; the other is still recoloured, and both views are
    // redrawn in any case.
    for (bool left : {true, false})
        if (Manag* m = PageShownPhoto(left)) m->RecolorDimLines();
    Frame().RedrawView(ViewSide::Left);
    Frame().RedrawView(ViewSide::Right);
}

void ObjPage4::ApplyToPlan() {
    if (ManagPlan* plan = PageShownPlan()) plan->RecolorDims();
    Frame().RedrawView(ViewSide::Plan);
}
