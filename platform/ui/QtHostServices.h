// QtHostServices: the host services of the running program, on Qt Widgets (message
// boxes, file dialogs, a progress window, the desktop's opener). Owned by the main frame.
#pragma once

#include <QPointer>

#include <functional>
#include <string>

#include "platform/host/HostServices.h"

class QProgressDialog;
class QWidget;

class QtHostServices final : public HostServices {
public:
    // `parent` is the main frame: the windows opened here are centred on it.
    explicit QtHostServices(QWidget* parent);
    ~QtHostServices() override;
    QtHostServices(const QtHostServices&) = delete;
    QtHostServices& operator=(const QtHostServices&) = delete;

    // The window the host's windows are centred on from now on (may be null).
    void SetParent(QWidget* parent) { parent_ = parent; }
    // The frame answers help and redraw requests; unset handlers ignore the request.
    void SetHelpHandler(std::function<void(const std::string& topic)> handler);
    void SetRedrawHandler(std::function<void(unsigned targets)> handler);

    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) override;
    std::optional<std::filesystem::path> ChooseOpenFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    // Name filters whose description already lists the patterns show the description alone.
    std::vector<std::filesystem::path> ChooseOpenFiles(const std::string& filter, const std::filesystem::path& startName,
                                                       const std::string& title) override;
    std::optional<std::filesystem::path> ChooseSaveFile(const std::string& filter, const std::string& defaultExt,
                                                        const std::filesystem::path& startName,
                                                        const std::string& title) override;
    void ProgressBegin(const std::string& title, int maximum) override;
    void ProgressStep(int position) override;
    void ProgressEnd() override;
    void PumpMessages() override;
    // A local file must exist (false otherwise, nothing is started); an address with a
    // scheme ("http://", "mailto:") goes to the desktop as it is.
    bool ShellOpen(const std::string& fileOrUrl) override;
    void ShowHelp(const std::string& topic) override;
    void RequestRedraw(unsigned targets) override;

private:
    std::optional<std::filesystem::path> ChooseFile(bool save, const std::string& filter,
                                                    const std::string& defaultExt,
                                                    const std::filesystem::path& startName,
                                                    const std::string& title);

    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> progress_;  // owned here while a long operation runs
    std::function<void(const std::string&)> help_;
    std::function<void(unsigned)> redraw_;
};
