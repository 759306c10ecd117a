#include "photogrammetry/ui/RotAxisDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/frame/OrientRecompute.h"
#include "model/frame/ToolFrame.h"
#include "model/manag/ManagPlan.h"
#include "model/xml/XmlValue.h"

QString AngleText(double degrees) { return QString::fromStdString(ToStr<double>(degrees)); }

RotAxisDlg::RotAxisDlg(QWidget* frame) : ToolWindow(frame, QStringLiteral("Вращение осей")) {
    static const char* const labels[3] = {"Вращение оси X  (YZ плоскость)", "Вращение оси Y (XZ плоскость)",
                                          "Вращение оси Z (XY плоскость)"};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        const Axis axis = static_cast<Axis>(i);
        layout->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), 2 * i, 0, 1, 3);
        edits[i] = new QLineEdit(this);
        edits[i]->setReadOnly(true);
        upButtons[i] = new QToolButton(this);
        upButtons[i]->setArrowType(Qt::UpArrow);
        downButtons[i] = new QToolButton(this);
        downButtons[i]->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {upButtons[i], downButtons[i]}) b->setAutoRepeat(true);
        // The up arrow reports a negative change, the down arrow a positive one.
        connect(upButtons[i], &QToolButton::clicked, this, [this, axis] { StepAxis(axis, -1); });
        connect(downButtons[i], &QToolButton::clicked, this, [this, axis] { StepAxis(axis, 1); });
        layout->addWidget(edits[i], 2 * i + 1, 0);
        layout->addWidget(upButtons[i], 2 * i + 1, 1);
        layout->addWidget(downButtons[i], 2 * i + 1, 2);
    }
    auto* reset = new QPushButton(QStringLiteral("Исходное положение"), this);
    auto* load = new QPushButton(QStringLiteral("Загрузить сохр.углы"), this);
    connect(reset, &QPushButton::clicked, this, &RotAxisDlg::OnReset);
    connect(load, &QPushButton::clicked, this, &RotAxisDlg::OnLoadSaved);
    layout->addWidget(reset, 6, 0, 1, 3);
    layout->addWidget(load, 7, 0, 1, 3);
    ReadAngles();
}

void RotAxisDlg::ReadAngles() {
    const CommonData& data = Frame().Data();
    xAngle = RadToDeg(data.xAngRot);
    yAngle = RadToDeg(data.yAngRot);
    zAngle = data.zAngRot;
    ShowAngles();
}

void RotAxisDlg::ShowAngles() {
    edits[0]->setText(AngleText(xAngle));
    edits[1]->setText(AngleText(yAngle));
    edits[2]->setText(AngleText(zAngle));
}

void RotAxisDlg::StepAxis(Axis axis, int change) {
    if (change == 0) return;
    const double turn = change > 0 ? -step : step;
    CommonData& data = Frame().Data();
    ManagPlan* plan = ShownPlan();
    // Every computed point of the plan is turned about Z, then about X, then about Y (the
    // fit and the intersections turn them so). A step of one axis is made within that
    // order, so the points keep the three angles shown whatever order the steps came in.
    const double x = data.xAngRot, y = data.yAngRot;
    switch (axis) {
        case Axis::X:
            xAngle += turn;
            if (plan) {
                plan->RotateAboutY(-y);
                plan->RotateAboutX(DegToRad(turn));
                plan->RotateAboutY(y);
            }
            data.xAngRot = DegToRad(xAngle);
            break;
        case Axis::Y:
            yAngle += turn;
            if (plan) plan->RotateAboutY(DegToRad(turn));
            data.yAngRot = DegToRad(yAngle);
            break;
        case Axis::Z:
            // Not wrapped: the angle counts the turns as they were made.
            zAngle += turn;
            if (plan) {
                plan->RotateAboutY(-y);
                plan->RotateAboutX(-x);
                plan->RotateAboutZ(DegToRad(turn), {0.0, 0.0}, true);
                plan->RotateAboutX(x);
                plan->RotateAboutY(y);
            }
            data.zAngRot = zAngle;
            break;
    }
    ShowAngles();
}

void RotAxisDlg::OnReset() {
    CommonData& data = Frame().Data();
    if (ManagPlan* plan = ShownPlan()) {
        // The drawing turned with the plan about Z goes back with it; nodes, stations,
        // mono points and the triangle come back from the fit with the angles at 0.
        plan->RotateAboutZ(-DegToRad(data.zAngRot), {0.0, 0.0}, false);
        plan->ResetAxesRotation(data);
    }
    data.xAngRot = data.yAngRot = data.zAngRot = 0.0;
    RecomputeOrientation(true);
    ReadAngles();
    Frame().RedrawAllViews();
}

void RotAxisDlg::OnLoadSaved() {
    // The points are computed with the stored turns; a recompute puts every point of the
    // plan back onto them (turning the plan by them again would turn it twice).
    RecomputeOrientation(true);
    Frame().RedrawAllViews();
}

void RegisterRotAxisDlg(ToolFrame& frame) {
    frame.RegisterToolDialog(ToolDlg::RotAxisDlg, {[](QWidget* parent) { return new RotAxisDlg(parent); }, {}});
}
