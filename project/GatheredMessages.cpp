/*
 * Takes the place of the current host for its own lifetime. Plain OK messages are kept in a list
 * and not shown, and all other requests pass unchanged to the host that was there before, so
 * questions and progress windows still reach the user during the work.
 */
#include "project/GatheredMessages.h"

#include <algorithm>

// The old host is captured before SetHost runs. In the other order host_ would refer to this
// object, and each forwarded call would call itself without end.
GatheredMessages::GatheredMessages() : host_(Host()) { SetHost(this); }

// Nested objects must end in reverse order of creation, or a host already destroyed could be put
// back. The previous host must outlive this object.
GatheredMessages::~GatheredMessages() { SetHost(&host_); }

MsgAnswer GatheredMessages::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                       MsgIcon icon) {
    // A question needs the user's real answer before the caller can go on, so it cannot wait.
    if (buttons != MsgButtons::Ok) return host_.MessageBox(text, caption, buttons, icon);
    // Only the text is compared and kept: the same text under another caption or icon is not added
    // again.
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end()) texts_.push_back(text);
    // The caller continues as if the user had pressed OK.
    return MsgAnswer::Ok;
}

std::optional<std::filesystem::path> GatheredMessages::ChooseOpenFile(const std::string& filter,
                                                                      const std::string& defaultExt,
                                                                      const std::filesystem::path& startName,
                                                                      const std::string& title) {
    return host_.ChooseOpenFile(filter, defaultExt, startName, title);
}

std::optional<std::filesystem::path> GatheredMessages::ChooseSaveFile(const std::string& filter,
                                                                      const std::string& defaultExt,
                                                                      const std::filesystem::path& startName,
                                                                      const std::string& title) {
    return host_.ChooseSaveFile(filter, defaultExt, startName, title);
}

std::vector<std::filesystem::path> GatheredMessages::ChooseOpenFiles(const std::string& filter,
                                                                     const std::filesystem::path& startName,
                                                                     const std::string& title) {
    return host_.ChooseOpenFiles(filter, startName, title);
}

void GatheredMessages::ProgressBegin(const std::string& title, int maximum) { host_.ProgressBegin(title, maximum); }
void GatheredMessages::ProgressStep(int position) { host_.ProgressStep(position); }
void GatheredMessages::ProgressEnd() { host_.ProgressEnd(); }
void GatheredMessages::PumpMessages() { host_.PumpMessages(); }
bool GatheredMessages::ShellOpen(const std::string& fileOrUrl) { return host_.ShellOpen(fileOrUrl); }
void GatheredMessages::ShowHelp(const std::string& topic) { host_.ShowHelp(topic); }
void GatheredMessages::RequestRedraw(unsigned targets) { host_.RequestRedraw(targets); }
