#include "platform/host/HostServices.h"

#include <cstdio>

std::vector<std::filesystem::path> HostServices::ChooseOpenFiles(const std::string& filter,
                                                               const std::filesystem::path& startName,
                                                               const std::string& title) {
    std::optional<std::filesystem::path> one = ChooseOpenFile(filter, "", startName, title);
    if (!one) return {};
    return {*one};
}

namespace {

// Messages go to stderr, file choosers report no choice, and progress, help and redraw requests do
// nothing.
class QuietHost final : public HostServices {
public:
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // Picks the answer that commits to least among the buttons offered: Cancel where there is
        // one, otherwise No, and Ok only when it is the sole button.
        switch (buttons) {
            case MsgButtons::Ok: return MsgAnswer::Ok;
            case MsgButtons::OkCancel:
            case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
            case MsgButtons::YesNo: return MsgAnswer::No;
        }
        return MsgAnswer::Cancel;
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

QuietHost quietHost;
// Never null: it starts at quietHost and SetHost swaps a null for the same object, so Host() can
// dereference it unchecked.
HostServices* currentHost = &quietHost;

}  // namespace

HostServices& Host() { return *currentHost; }

// Only the pointer is kept, so the caller's host must outlive its use here; pass null before
// destroying it.
void SetHost(HostServices* host) { currentHost = host ? host : &quietHost; }
