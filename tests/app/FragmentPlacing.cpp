#include "FragmentPlacing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTreeWidget>
#include <chrono>
#include <memory>

#include "ProgramRig.h"

void ClickPlanAt(PlanView& view, PointD world) {
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &in);
    ClickPlan(view, world);
}

void FastClock(PlanView& view) {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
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
    if (found.size() != 1) {
        ADD_FAILURE() << "\"Стоп.frag\" found " << found.size() << " times";
        return nullptr;
    }
    library->Tree()->setCurrentItem(found.front());
    return library;
}
