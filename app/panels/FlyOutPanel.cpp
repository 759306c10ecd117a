/*
 * Builds the palette's four fly-outs from one class: the number given to the constructor picks the
 * button table, the object name and the slot in g_instances. Button clicks go to the PanelHost
 * through the callables in the table. Reset links back to the palette, so that hiding a fly-out
 * also puts out the group button that opened it.
 */
#include "app/panels/FlyOutPanel.h"

#include <array>

#include "app/frame/CommandTable.h"
#include "app/panels/ButtDlg2.h"
#include "app/panels/PanelHost.h"

namespace {

// Slot number - 3 holds ButtDlg<number>, so ButtDlg3 is in slot 0 and ButtDlg6 in slot 3.
std::array<FlyOutPanel*, 4> g_instances{};

constexpr QSize kButtonSize(60, 39);

std::function<void(PanelHost&)> Command(int id) {
    return [id](PanelHost& host) { host.RunCommand(id); };
}

// Number 6 is served by the default branch, which also gives the function a return on every path.
std::vector<ToggleButtonEntry> Buttons(int number) {
    switch (number) {
        case 3:
            return {{10291, 177, "Линия", Command(CmdLine), true},
                    {10277, 194, "Сплайн", Command(CmdSpline)},
                    {10298, 178, "Текст", Command(CmdText), true}};
        case 4:
            return {{10278, 195, "Установка фрагмента", [](PanelHost& h) { h.ToggleFragmentDialog(); }, true},
                    {10295, 188, "База автомобилей", Command(CmdParametricCar), true}};
        case 5:
            return {{10297, 196, "Линейный размер в координатах XY", Command(CmdPlanDimensionXY)},
                    {10279, 181, "Угловой размер между прямыми", Command(CmdAngleDimension)},
                    {10293, 197, "Длина сплайна", Command(CmdSplineLength)}};
        default:
            return {{10296, 183, "Удалить объект", Command(CmdDeleteObject)},
                    {10280, 182, "Изменить положение объекта", Command(CmdMoveObject)},
                    {10294, 198, "Изменить толщину,цвет линии, название узл.точки", Command(CmdChangeParams)}};
    }
}

}  // namespace

FlyOutPanel::FlyOutPanel(QWidget* frame, PanelHost& host, int number)
    : TogglePanel(frame, host, Kind::FlyOut), number_(number) {
    // The number must be 3 to 6 here, since it indexes the four slots directly; Instance does
    // check the range and answers null outside it.
    g_instances[number - 3] = this;
    setObjectName(QString("ButtDlg%1").arg(number));
    std::vector<ToggleButtonEntry> buttons = Buttons(number);
    // Counted before the move below, after which the vector's size can't be relied on.
    const int count = static_cast<int>(buttons.size());
    AddToggles(std::move(buttons), kButtonSize, QPoint(2, 2), 1);
    // One column with a margin of two pixels on each side: three buttons give 64 by 121, two give
    // 64 by 82.
    resize(kButtonSize.width() + 4, count * kButtonSize.height() + 4);
}

FlyOutPanel::~FlyOutPanel() {
    if (g_instances[number_ - 3] == this) g_instances[number_ - 3] = nullptr;
}

FlyOutPanel* FlyOutPanel::Instance(int number) {
    return number >= 3 && number <= 6 ? g_instances[number - 3] : nullptr;
}

void FlyOutPanel::Reset(bool hide) {
    ReleaseToggles();
    // Without hiding, the fly-out stays open and its group stays lit, so the user can pick another
    // tool from it.
    if (!hide) return;
    this->hide();
    // Skipped when no palette was set or it has already been destroyed, as the QPointer is then
    // null.
    if (palette_) palette_->ResetGroups();
}
