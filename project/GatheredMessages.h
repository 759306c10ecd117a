// While a project file is read, the messages its readers and fits would show one by one
// are gathered instead, each text once, so that the open ends with one message. Every
// other request (a question, a file chooser, a progress window) goes to the host in use.
#pragma once

#include <string>
#include <vector>

#include "platform/host/HostServices.h"

class GatheredMessages final : public HostServices {
public:
    // Installs itself as the host; the destructor puts the previous one back.
    GatheredMessages();
    ~GatheredMessages() override;
    GatheredMessages(const GatheredMessages&) = delete;
    GatheredMessages& operator=(const GatheredMessages&) = delete;

    // The texts of the plain messages (OK only), in the order first shown, each once.
    const std::vector<std::string>& Texts() const { return texts_; }

    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    std::optional<std::filesystem::path> ChooseOpenFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    std::optional<std::filesystem::path> ChooseSaveFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    std::vector<std::filesystem::path> ChooseOpenFiles(const std::string& filter, const std::filesystem::path& startName,
                                                       const std::string& title) override;
    void ProgressBegin(const std::string& title, int maximum) override;
    void ProgressStep(int position) override;
    void ProgressEnd() override;
    void PumpMessages() override;
    bool ShellOpen(const std::string& fileOrUrl) override;
    void ShowHelp(const std::string& topic) override;
    void RequestRedraw(unsigned targets) override;

private:
    HostServices& host_;
    std::vector<std::string> texts_;
};
