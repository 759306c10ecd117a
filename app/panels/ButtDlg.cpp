/*
 * Builds the plan panel from a table of tool toggles, two undo buttons and a text read-out. Each
 * table entry carries a callable that receives the PanelHost, so the panel itself holds no tool
 * logic; undo and redo call the host directly. The constructor publishes the panel through
 * g_instance, which is how ShowPlanCoordinates reaches the read-out without holding a panel
 * pointer.
 */
#include "app/panels/ButtDlg.h"

#include <QLabel>

#include "app/frame/CommandTable.h"
#include "app/panels/PanelButton.h"
#include "app/panels/PanelHost.h"
#include "app/panels/PanelImages.h"
#include "model/frame/FrameState.h"
#include "model/xml/XmlValue.h"

namespace {

ButtDlg* g_instance = nullptr;

constexpr QSize kPanelSize(122, 479);
constexpr QSize kToolSize(60, 39);
constexpr QSize kUndoSize(30, 30);

// The id is captured by value, so the returned callable stays valid in the table after this call
// has ended.
std::function<void(PanelHost&)> Command(int id) {
    return [id](PanelHost& host) { host.RunCommand(id); };
}

// The first number of an entry is its lookup key: OnFragmentButton and OnCraterButton find theirs
// by 1035 and 1127, so changing either here means changing it there too. Entries may be reordered
// freely as far as those two lookups go.
std::vector<ToggleButtonEntry> Toggles() {
    return {
        {10180, 177, "Построение линии", Command(CmdLine)},
        {1035, 176, "Установка фрагмента на План", [](PanelHost& h) { h.ToggleFragmentDialog(); }},
        {1124, 178, "Текст", Command(CmdText)},
        {1125, 180, "Размер в плане (XY координаты)", Command(CmdPlanDimensionXY)},
        {10218, 181, "Угловой размер между линиями", Command(CmdAngleDimension)},
        {10256, 182, "Изменить положение объекта", Command(CmdMoveObject)},
        {10257, 183, "Удалить объект на Плане и снимках", Command(CmdDeleteObject)},
        {10258, 187, "Изменить цвет объекта", Command(CmdChangeParams)},
        {1127, 0, "Объем воронки", [](PanelHost& h) { h.ToggleCraterDialog(); }, false, "Воронка"},
        // Printing the plan from the panel is not offered: the button stays hidden.
        {1011, 190, "Печать Плана", [](PanelHost&) {}, false, nullptr, true},
    };
}

}  // namespace

ButtDlg::ButtDlg(QWidget* frame, PanelHost& host) : TogglePanel(frame, host, Kind::Single) {
    g_instance = this;
    setObjectName("ButtDlg");
    resize(kPanelSize);

    auto* title = new QLabel(QStringLiteral("План"), this);
    title->setGeometry(4, 4, 34, 16);
    readout_ = new QLabel(this);
    readout_->setObjectName("10134");
    // Starts at x = 36 and is 122 - 38 = 84 wide, so it ends at 120, two pixels short of the panel
    // edge.
    readout_->setGeometry(36, 2, kPanelSize.width() - 38, 32);

    undo_ = new PanelButton(this, QStringLiteral("Отменить предыдущее действие"), PanelImage(175), kUndoSize);
    undo_->setObjectName("10254");
    undo_->setCheckable(false);
    // The pair is centred: undo takes x = 61 - 30 - 2 = 29 to 59 and redo starts at 63, leaving a
    // gap of four pixels.
    undo_->move(kPanelSize.width() / 2 - kUndoSize.width() - 2, 40);
    redo_ = new PanelButton(this, QStringLiteral("Вернуть предыдущее действие"), PanelImage(179), kUndoSize);
    redo_->setObjectName("10255");
    redo_->setCheckable(false);
    redo_->move(kPanelSize.width() / 2 + 2, 40);
    connect(undo_, &QToolButton::clicked, this, [this] { Host().UndoPlan(); });
    connect(redo_, &QToolButton::clicked, this, [this] { Host().RedoPlan(); });
    WatchPresses(undo_);
    WatchPresses(redo_);

    AddToggles(Toggles(), kToolSize, QPoint(1, 78), 2);
}

ButtDlg::~ButtDlg() {
    // The test matters when a second panel was built before this one is destroyed: the pointer
    // then belongs to the newer panel and must stay.
    if (g_instance == this) g_instance = nullptr;
}

ButtDlg* ButtDlg::Instance() { return g_instance; }

void ButtDlg::OnFragmentButton() { OnToggle(IndexOf(1035)); }

void ButtDlg::OnCraterButton() { OnToggle(IndexOf(1127)); }

void ButtDlg::SetReadout(const QString& text) { readout_->setText(text); }

QString ButtDlg::Readout() const { return readout_->text(); }

void ShowPlanCoordinates(double x, double y) {
    ButtDlg* panel = ButtDlg::Instance();
    if (!panel) return;
    // Read on every call, so a changed iZnak shows at the next cursor update.
    const int decimals = Frame().Data().iZnak;
    const std::string text = " X " + FormatDouble(x, decimals) + "\n Y " + FormatDouble(y, decimals);
    panel->SetReadout(QString::fromStdString(text));
}
