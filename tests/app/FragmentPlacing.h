// The steps the whole-program tests take to place a library fragment or a vehicle on the
// plan on show: the library dialog on a fragment, the fragment tool taken up with it or
// with the vehicle dialog's sedan, a clock that lets every placing click through, and a
// click of the plan that first gives it the focus.
#pragma once

#include "app/frame/MainFrame.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "geometry/PointD.h"
#include "project/ui/FragSetDlg.h"

// The mouse goes to the world point (the fragment snaps while it is drawn), then clicks;
// the view's focus arrives as an event first (offscreen a tool window keeps the activation).
void ClickPlanAt(PlanView& view, PointD world);
// The frame's clock runs two seconds on per call, so the plan takes every fragment click.
void FastClock(PlanView& view);
// Opens the fragment library with "Стоп.frag" chosen; null (and a failure) when the
// dialog or the fragment is not there.
FragSetDlg* OpenLibraryOnStop(CMainFrame& frame);
// The fragment tool taken up with "Стоп.frag" of the library, anchored at its origin.
void TakeUpStopFragment(CMainFrame& frame);
// The fragment tool taken up with the vehicle dialog's sedan, anchored beside its origin;
// a failure shows what the host was told.
void TakeUpSedan(CMainFrame& frame, const FakeHost& host);
