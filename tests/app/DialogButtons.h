// DialogButtons: the buttons of the tool panels and of the loading dialog, pressed as a
// user presses them, for the whole-program tests (header only, so every test program that
// builds the rig can use it).
#pragma once

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ProgramRig.h"
#include "app/dialogs/BmpPathDlg.h"

// A step button of a small photo panel, named by its control number ("10220").
inline void ClickStep(CMainFrame& frame, PanelId panel, const char* control) {
    QWidget* owner = frame.Panel(panel);
    ASSERT_NE(owner, nullptr);
    auto* button = owner->findChild<QToolButton*>(control);
    ASSERT_NE(button, nullptr) << control;
    ASSERT_TRUE(button->isEnabled()) << control;
    button->click();
    ProgramRig::Settle();
}

// A "90" button of the loading dialog: the photograph of `side` turned right or left.
inline void PressTurn(BmpPathDlg& loading, ViewSide side, bool toRight) {
    const QString name = QString::number(BmpPathDlg::TurnButtonId(side, toRight));
    auto* button = loading.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_EQ(button->text().toStdString(), "90");
    button->click();
    ProgramRig::Settle();
}
