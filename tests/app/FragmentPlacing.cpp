/*
 * Drives the two dialogs and the plan view as a user would, up to the point where the next plan
 * clicks place a shape. The dialog helpers choose a fragment or rely on the loaded sedan, anchor
 * it on the preview, and only then set it, which must leave the frame in ToolFragment. Their
 * checks end only the helper itself, so callers need ASSERT_NO_FATAL_FAILURE.
 */
#include "FragmentPlacing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTreeWidget>
#include <chrono>
#include <memory>

#include "ProgramRig.h"
#include "app/frame/CommandTable.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragShowDlg.h"

void ClickPlanAt(PlanView& view, PointD world) {
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &in);
    ClickPlan(view, world);
}

void FastClock(PlanView& view) {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    // The lambda shares ownership of the time, which therefore outlives this function; every
    // reading is two seconds later than the last.
    view.SetClock([now] { return *now += std::chrono::seconds(2); });
}

FragSetDlg* OpenLibraryOnStop(CMainFrame& frame) {
    frame.ToggleFragmentDialog();
    FragSetDlg* library = FragSetDlg::Instance();
    if (!library) {
        ADD_FAILURE() << "no library dialog";
        return nullptr;
    }
    const auto found = library->Tree()->findItems(QStringLiteral("Стоп.frag"), Qt::MatchExactly | Qt::MatchRecursive);
    // A second match would make the choice ambiguous, so it fails just as a missing fragment does.
    if (found.size() != 1) {
        ADD_FAILURE() << "\"Стоп.frag\" found " << found.size() << " times";
        return nullptr;
    }
    library->Tree()->setCurrentItem(found.front());
    return library;
}

void TakeUpStopFragment(CMainFrame& frame) {
    FragSetDlg* library = OpenLibraryOnStop(frame);
    ASSERT_TRUE(library);
    library->Preview()->SetAnchorAt(library->Preview()->View().GetMatrix().Map(QPointF(0.0, 0.0)));
    library->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
}

void TakeUpSedan(CMainFrame& frame, const FakeHost& host) {
    frame.RunCommand(CmdParametricCar);
    auto* cars = qobject_cast<CarSetDlg*>(frame.ToolDialog(ToolDlg::CarSetDlg));
    ASSERT_TRUE(cars);
    ASSERT_TRUE(cars->Preview()->Fragments().GetCarFrag()) << Joined(host.Messages());
    cars->Preview()->SetAnchorAt(cars->Preview()->View().GetMatrix().Map(QPointF(0.1, -0.1)));
    cars->OnSetFragment();
    ASSERT_EQ(frame.ToolMode, ToolFragment);
}
