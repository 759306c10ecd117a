// The steps the whole-program tests take with the plan's tools: a mouse move to a world
// point, the Escape key, and the line window showing one of its kinds.
#pragma once

#include <QWidget>

#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "drawing/ui/ParallDlg.h"
#include "geometry/PointD.h"

// A mouse move to a world point of the plan.
void MoveOver(PlanView& view, PointD world);
// Escape pressed and released in `to`, as the keyboard gives it.
void SendEscape(QWidget& to);
// The line window showing `kind`, opened with the "Линия" command when it is closed.
ParallDlg& LineWindow(CMainFrame& frame, int kind);
