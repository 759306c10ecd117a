// The progress windows as the window system holds them: the calculation window's sentence
// is on screen before the first photograph is fitted (the fit itself lets no paint in),
// and each window stands at its place, half its height below the main window's middle,
// from the moment it is shown, not only once its frame is known.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "app/dialogs/ProgressDlgs.h"
#include "photogrammetry/OrientSolver.h"

namespace {

// What the screen holds of a top-level window: the pixels the window system was given,
// not a fresh rendering. Null while nothing of it has reached the screen.
QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

ProcCalcDlg* ShownCalcWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* calc = qobject_cast<ProcCalcDlg*>(top); calc && calc->isVisible()) return calc;
    return nullptr;
}

// Where a window stood when it was shown, against where it belongs.
class ShowWatch : public QObject {
public:
    ShowWatch() { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

    // Where each window's frame stood when it was shown.
    std::vector<QPoint> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() &&
            (qobject_cast<ProcCalcDlg*>(widget) || qobject_cast<SaveProcDlg*>(widget) ||
             qobject_cast<LoadProcDlg*>(widget)))
            seen.push_back(widget->frameGeometry().topLeft());
        return false;
    }
};

}  // namespace

TEST(ProgressWindowPainting, TheCalculationWindowIsOnScreenWithItsSentenceBeforeTheFirstFit) {
    SceneProgram program{"zkv-calc-painted"};
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(program.rig, program.scene, program.host));
    OrientSolver* solver = OrientSolver::Current();
    ASSERT_NE(solver, nullptr);
    // The fit asks each photograph's size just before it fits it.
    const auto pictureSize = solver->hooks.pictureSize;
    std::optional<QImage> screen, rendering;
    QRect sentence;
    solver->hooks.pictureSize = [&](const Manag& m) {
        if (ProcCalcDlg* calc = ShownCalcWindow(); calc && !screen) {
            screen = OnScreen(*calc);
            rendering = calc->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (const QLabel* label = calc->findChild<QLabel*>()) sentence = label->geometry();
        }
        return pictureSize(m);
    };
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(program.rig, program.scene, program.host));
    solver->hooks.pictureSize = pictureSize;

    ASSERT_TRUE(screen.has_value()) << "no fit ran under the calculation window";
    ASSERT_FALSE(screen->isNull()) << "nothing of the window had reached the screen";
    ASSERT_FALSE(sentence.isEmpty());
    // The screen holds the window as it paints itself, and its sentence is there in ink.
    EXPECT_EQ(screen->size(), rendering->size());
    EXPECT_TRUE(*screen == *rendering);
    const QColor background = rendering->pixelColor(1, 1);
    int ink = 0;
    for (int y = sentence.top(); y <= sentence.bottom(); ++y)
        for (int x = sentence.left(); x <= sentence.right(); ++x)
            if (screen->valid(x, y) && qGray(screen->pixel(x, y)) + 80 < qGray(background.rgb())) ++ink;
    EXPECT_GT(ink, 100);
}

TEST(ProgressWindowPainting, EachWindowStandsInItsPlaceFromTheMomentItIsShown) {
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;
    const std::vector<std::function<std::unique_ptr<QWidget>()>> shows = {
        [&] { return frame.ShowCalcProgress(); },
        [&] { return frame.ShowSaveProgress(); },
        [&] { return frame.ShowLoadProgress(); },
    };
    for (const auto& show : shows) {
        const ShowWatch watch;
        const std::unique_ptr<QWidget> window = show();
        SCOPED_TRACE(window->windowTitle().toStdString());
        // The place by the frame the window has now it is mapped; it stood there when
        // shown and stays there.
        const QPoint place = ProgressWindowPosition(frame.frameGeometry().size(), window->frameGeometry().size());
        EXPECT_EQ(window->frameGeometry().topLeft(), place);
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen.front(), place);
    }
}
