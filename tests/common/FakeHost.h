// FakeHost: the host services of the tests. It installs itself while it lives, records
// every call with its texts, answers from queues the test fills, and never blocks.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/HostServices.h"

class FakeHost final : public HostServices {
public:
    enum class CallKind {
        MessageBox,
        ChooseOpenFile,
        ChooseOpenFiles,
        ChooseSaveFile,
        ProgressBegin,
        ProgressStep,
        ProgressEnd,
        PumpMessages,
        ShellOpen,
        ShowHelp,
        RequestRedraw,
    };

    // One recorded call. Fields a call does not have stay empty or 0.
    struct Call {
        CallKind kind;
        std::string text;     // message text, file filter, progress title, shell target, help topic
        std::string caption;  // message caption, file chooser title
        std::string defaultExt;
        std::filesystem::path startName;
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        int number = 0;  // progress maximum or position, redraw targets
    };

    // Installs this host (SetHost); the destructor puts the quiet host back.
    FakeHost();
    ~FakeHost() override;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Answers, taken one per call in order. An empty message queue answers as the quiet
    // host does (Ok for an Ok box, otherwise Cancel or No); an empty chooser queue cancels.
    std::deque<MsgAnswer> messageAnswers;
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::deque<std::vector<std::filesystem::path>> openFilesAnswers;  // multiple selection
    bool shellOpenResult = true;

    // Every call so far, in order.
    std::vector<Call> calls;
    int redrawCount = 0;
    unsigned redrawTargets = 0;  // every target named since the last Clear
    int progressSteps = 0;
    int pumpCount = 0;
    // Runs at each PumpMessages, as the long operations call it with their windows open.
    std::function<void()> onPump;
    // Runs at each RequestRedraw with its targets, as the program's host hands them to the
    // main window.
    std::function<void(unsigned)> onRedraw;

    // The recorded calls of one kind, and the texts of the message boxes shown.
    std::vector<Call> CallsOf(CallKind kind) const;
    std::vector<std::string> Messages() const;
    // The text of the last message box; "" when none was shown.
    std::string LastMessage() const;
    // Forgets the calls and counters (the answer queues stay).
    void Clear();

    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    std::optional<std::filesystem::path> ChooseOpenFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    std::vector<std::filesystem::path> ChooseOpenFiles(const std::string& filter, const std::filesystem::path& startName,
                                                       const std::string& title) override;
    std::optional<std::filesystem::path> ChooseSaveFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    void ProgressBegin(const std::string& title, int maximum) override;
    void ProgressStep(int position) override;
    void ProgressEnd() override;
    void PumpMessages() override;
    bool ShellOpen(const std::string& fileOrUrl) override;
    void ShowHelp(const std::string& topic) override;
    void RequestRedraw(unsigned targets) override;
};
