// StartupReport: the test switch ZKV_TEST_QUIT_AFTER_START. While it lives, every message
// box the program shows is reported on stderr as it opens and answered at once with its
// escape button (OK, No, Cancel); Quit reports the frame's state and ends the event loop.
// The start-up makes one before anything can raise a message and owns it to the end.
#pragma once

#include <QObject>

class CMainFrame;

class StartupReport final : public QObject {
public:
    // Watches the application's windows from now on.
    StartupReport();
    ~StartupReport() override;
    StartupReport(const StartupReport&) = delete;
    StartupReport& operator=(const StartupReport&) = delete;

    // Once the event loop runs: prints the caption and whether the frame is maximised,
    // then ends the loop with code 0.
    void QuitWhenRunning(CMainFrame& frame);

    // True when the environment asks for the switch.
    static bool Requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
