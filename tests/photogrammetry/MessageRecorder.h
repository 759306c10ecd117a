// MessageRecorder: a host for the photogrammetry tests that records the texts of the
// message boxes it is asked to show; installed for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/host/HostServices.h"

class MessageRecorder : public HostServices {
public:
    // Becomes the current host as soon as it is constructed, so create it before the code under
    // test asks for a message box.
    MessageRecorder() { SetHost(this); }
    // Sets the host to null and does not bring back an earlier one, so the lifetimes of two
    // recorders must not overlap.
    ~MessageRecorder() override { SetHost(nullptr); }
    // Not copyable, because a copy's destructor would unset the host while the original is still
    // in use.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Texts in the order shown; titles, buttons and icons are not kept.
    std::vector<std::string> messages;

    MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons, MsgIcon) override {
        messages.push_back(text);
        // Ok is the answer whichever buttons were asked for.
        return MsgAnswer::Ok;
    }
    std::optional<std::filesystem::path> ChooseOpenFile(const std::string&, const std::string&,
                                                        const std::filesystem::path&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSaveFile(const std::string&, const std::string&,
                                                        const std::filesystem::path&, const std::string&) override {
        return std::nullopt;
    }
    void ProgressBegin(const std::string&, int) override {}
    void ProgressStep(int) override {}
    void ProgressEnd() override {}
    void PumpMessages() override {}
    bool ShellOpen(const std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void RequestRedraw(unsigned) override {}
};
