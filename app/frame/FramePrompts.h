// FramePrompts: the questions, messages and project file dialogs of the main frame and
// the start-up. The frame owns one; tests and the echo switch replace the Qt one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/HostServices.h"

class QWidget;

class FramePrompts {
public:
    virtual ~FramePrompts() = default;

    // "Сохранить изменения в документе?": Yes, No or Cancel.
    virtual MsgAnswer AskSaveChanges() = 0;
    // "Файл прочитан не полностью. Сохранить его под другим именем?", asked before a
    // save over a file that the open could not read whole: Yes, No or Cancel.
    virtual MsgAnswer AskSaveOverPartlyRead() = 0;
    // A message with the OK button.
    virtual void Message(const std::string& text) = 0;
    // A question with Yes and No and the error icon.
    virtual MsgAnswer AskYesNo(const std::string& text) = 0;
    // Project file dialogs ("*.zkv"); no value when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseProjectToSave(const std::string& title,
                                                                     const std::filesystem::path& folder) = 0;
    virtual std::optional<std::filesystem::path> ChooseProjectToOpen(const std::string& title,
                                                                     const std::filesystem::path& folder) = 0;
};

// Real message boxes and file dialogs, owned by the window given (may be null).
class QtFramePrompts final : public FramePrompts {
public:
    explicit QtFramePrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    MsgAnswer AskSaveChanges() override;
    MsgAnswer AskSaveOverPartlyRead() override;
    void Message(const std::string& text) override;
    MsgAnswer AskYesNo(const std::string& text) override;
    std::optional<std::filesystem::path> ChooseProjectToSave(const std::string& title,
                                                             const std::filesystem::path& folder) override;
    std::optional<std::filesystem::path> ChooseProjectToOpen(const std::string& title,
                                                             const std::filesystem::path& folder) override;

private:
    MsgAnswer AskYesNoCancel(const char* question);

    QWidget* owner_;
};

// The test switch ZKV_TEST_ECHO_MESSAGES: every prompt prints "caption: text" on stderr
// and answers at once (OK, Cancel, No; no file chosen).
class EchoPrompts final : public FramePrompts {
public:
    MsgAnswer AskSaveChanges() override;
    MsgAnswer AskSaveOverPartlyRead() override;
    void Message(const std::string& text) override;
    MsgAnswer AskYesNo(const std::string& text) override;
    std::optional<std::filesystem::path> ChooseProjectToSave(const std::string& title,
                                                             const std::filesystem::path& folder) override;
    std::optional<std::filesystem::path> ChooseProjectToOpen(const std::string& title,
                                                             const std::filesystem::path& folder) override;
};

// Caption of the frame's own message boxes other than the save question.
inline constexpr const char* kMessageCaption = "Kalder";
inline constexpr const char* kSaveQuestion = "Сохранить изменения в документе?";
inline constexpr const char* kPartlyReadQuestion = "Файл прочитан не полностью. Сохранить его под другим именем?";

// True when the environment asks for echoed prompts.
bool EchoPromptsRequested();
std::unique_ptr<FramePrompts> MakeFramePrompts(QWidget* owner);
