// PropDlg: the modeless window "Свойства" with its five pages under a tab bar: "Св-ва",
// "Видим.объктов", "Верт.ориентир", "DXF" and "Цвет". It opens on the tab used last;
// a stored tab outside 0..4 shows no page. The frame owns it as a tool window.
#pragma once

#include <QPointer>
#include <functional>

#include "platform/ui/ToolWindow.h"

class CMainFrame;
class ObjPage1;
class ObjPage1b;
class ObjPage2;
class ObjPage3;
class ObjPage4;
class QStackedWidget;
class QTabBar;

class PropDlg final : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;

    // `exportDxf` runs the frame's DXF export for the page "DXF".
    PropDlg(QWidget* frame, std::function<void()> exportDxf);

    // The sheet's closing step, run by the frame before the window goes: each page
    // stores what it keeps until then.
    void ClosingStep();
    // Escape and the close box remember the tab, then the frame closes the sheet.
    void CloseToolWindow() override;

    QTabBar* Tabs() const { return tabs_; }
    // The page on show, or null when none is.
    QWidget* ShownPage() const;
    ObjPage1* Page1() const { return page1_; }
    ObjPage2* Page2() const { return page2_; }
    ObjPage1b* Page1b() const { return page1b_; }
    ObjPage3* Page3() const { return page3_; }
    ObjPage4* Page4() const { return page4_; }

private:
    void OnTabChanged(int index);
    QWidget* PageAt(int index) const;

    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    int shown_ = -1;
    ObjPage1* page1_ = nullptr;
    ObjPage2* page2_ = nullptr;
    ObjPage1b* page1b_ = nullptr;
    ObjPage3* page3_ = nullptr;
    ObjPage4* page4_ = nullptr;
};

// Registers the sheet with the frame's tool dialogs.
void RegisterPropDlg(CMainFrame& frame);
