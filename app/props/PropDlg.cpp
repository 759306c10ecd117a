/*
 * Builds the property sheet, where a tab bar drives a stack of pages. Stack entry 0 is blank, so
 * the page of tab n is entry n + 1. shown_ holds the tab whose page is visible, or -1 for the
 * blank, and lets a tab change tell the page being left. Closing has two independent parts:
 * ClosingStep stores the pages' fields, and CloseToolWindow remembers the tab.
 */
#include "app/props/PropDlg.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/frame/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "app/props/ObjPage1.h"
#include "app/props/ObjPage2.h"
#include "app/props/ObjPage3.h"
#include "app/props/ObjPage4.h"
#include "model/frame/FrameState.h"
#include "photogrammetry/ui/ObjPage1b.h"

namespace {

constexpr const char* kHelpTopic = "::/svva.htm";
constexpr const char* kTabTexts[PropDlg::kPageCount] = {"Св-ва", "Видим.объктов", "Верт.ориентир", "DXF", "Цвет"};

}  // namespace

PropDlg::PropDlg(QWidget* frame, std::function<void()> exportDxf) : ToolWindow(frame, QStringLiteral("Свойства")) {
    setObjectName("PropDlg");
    SetHelpTopic(kHelpTopic);
    auto* column = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("1087");
    // All five tabs always show in full: the bar's width is the sheet's least width.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    for (const char* text : kTabTexts) tabs_->addTab(QString::fromUtf8(text));
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);

    // Entry 0 is blank: shown while the stored tab names no page.
    stack_->addWidget(new QWidget(stack_));
    page1_ = new ObjPage1(stack_);
    page2_ = new ObjPage2(stack_);
    page1b_ = new ObjPage1b(stack_);
    page3_ = new ObjPage3(stack_, std::move(exportDxf));
    page4_ = new ObjPage4(stack_);
    // This order must match kTabTexts, since pages are found by position: page1b_ goes in third,
    // for tab 2.
    for (QWidget* page : {static_cast<QWidget*>(page1_), static_cast<QWidget*>(page2_),
                          static_cast<QWidget*>(page1b_), static_cast<QWidget*>(page3_),
                          static_cast<QWidget*>(page4_)})
        stack_->addWidget(page);

    const int stored = Frame().Data().iPageTab1;
    // The stored number comes from the settings and may be out of range. A stored 3 selects tab 3
    // and stack entry 4, the DXF page.
    if (stored >= 0 && stored < kPageCount) {
        tabs_->setCurrentIndex(stored);
        shown_ = stored;
        stack_->setCurrentIndex(stored + 1);
    } else {
        stack_->setCurrentIndex(0);
    }
    // Connected after the tabs are filled and selected, so that neither runs OnTabChanged; shown_
    // and the stack were set directly above.
    connect(tabs_, &QTabBar::currentChanged, this, &PropDlg::OnTabChanged);
    resize(QSize(272, 420).expandedTo(minimumSizeHint()));
}

QWidget* PropDlg::PageAt(int index) const {
    return index >= 0 && index < kPageCount ? stack_->widget(index + 1) : nullptr;
}

QWidget* PropDlg::ShownPage() const { return PageAt(shown_); }

void PropDlg::OnTabChanged(int index) {
    // The signal comes after the change: the page that was shown is known from shown_.
    if (shown_ == 1) page2_->OnHidden();
    // Going from tab 1 to tab 3 hides page2_, sets shown_ to 3 and raises entry 4. An index
    // outside 0..4 becomes -1, which raises the blank entry 0.
    shown_ = index >= 0 && index < kPageCount ? index : -1;
    if (shown_ == 1) page2_->OnShown();
    stack_->setCurrentIndex(shown_ + 1);
}

// page4_ needs no call here because it stores a colour as soon as it is chosen.
void PropDlg::ClosingStep() {
    page1_->StoreOnClose();
    page2_->StoreOnClose();
    page3_->StoreOnClose();
}

void PropDlg::CloseToolWindow() {
    // The tab is read before the base class takes over the closing; nothing touches the sheet
    // after that call.
    Frame().Data().iPageTab1 = tabs_->currentIndex();
    ToolWindow::CloseToolWindow();
}

void RegisterPropDlg(CMainFrame& frame) {
    ToolDialogKind kind;
    // The factory and the export callback hold the frame by reference, so the frame must outlive
    // both.
    kind.create = [&frame](QWidget* parent) -> QWidget* {
        return new PropDlg(parent, [&frame] { frame.RunCommand(CmdExportDxf); });
    };
    kind.closingStep = [](QWidget& dialog) {
        if (auto* sheet = qobject_cast<PropDlg*>(&dialog)) sheet->ClosingStep();
    };
    frame.RegisterToolDialog(ToolDlg::PropDlg, std::move(kind));
}
