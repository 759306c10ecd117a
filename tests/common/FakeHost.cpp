/*
 * Stands in for the user and the desktop: each service call is appended to one list, in order, and
 * then answered at once. Message boxes and file choosers take the front of their answer queue, or
 * a negative answer when the queue is empty. Redraws, progress steps and pumps are counted as
 * well, and pumps and redraws then run the test's hook. The queries read the same list, so Clear
 * empties their results too.
 */
#include "common/FakeHost.h"

namespace {

// The front is moved out before the pop, which destroys that element. The fallback is built by the
// caller even when the queue has an answer.
template <class T>
T TakeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

MsgAnswer NegativeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    // Reached only by a value outside the enumerators.
    return MsgAnswer::Cancel;
}

}  // namespace

FakeHost::FakeHost() { SetHost(this); }

FakeHost::~FakeHost() {
    // A host installed after this one stays in place. When this one is still installed, the
    // default comes back, not a host that was there before it.
    if (&Host() == this) SetHost(nullptr);
}

std::vector<FakeHost::Call> FakeHost::CallsOf(CallKind kind) const {
    std::vector<Call> found;
    for (const auto& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

std::vector<std::string> FakeHost::Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : CallsOf(CallKind::MessageBox)) texts.push_back(call.text);
    return texts;
}

std::string FakeHost::LastMessage() const {
    const auto texts = Messages();
    return texts.empty() ? std::string() : texts.back();
}

// The hooks and shellOpenResult stay as well as the queues.
void FakeHost::Clear() {
    calls.clear();
    redrawCount = 0;
    redrawTargets = 0;
    progressSteps = 0;
    pumpCount = 0;
}

MsgAnswer FakeHost::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                               MsgIcon icon) {
    Call call{CallKind::MessageBox, text, caption};
    call.buttons = buttons;
    call.icon = icon;
    calls.push_back(call);
    return TakeFront(messageAnswers, NegativeAnswer(buttons));
}

std::optional<std::filesystem::path> FakeHost::ChooseOpenFile(const std::string& filter,
                                                              const std::string& defaultExt,
                                                              const std::filesystem::path& startName,
                                                              const std::string& title) {
    // The values fill Call in field order, so the filter lands in text and the title in caption.
    calls.push_back({CallKind::ChooseOpenFile, filter, title, defaultExt, startName});
    return TakeFront(openAnswers, std::optional<std::filesystem::path>());
}

std::vector<std::filesystem::path> FakeHost::ChooseOpenFiles(const std::string& filter,
                                                             const std::filesystem::path& startName,
                                                             const std::string& title) {
    // The empty string holds the place of defaultExt, so that startName reaches its own field.
    calls.push_back({CallKind::ChooseOpenFiles, filter, title, "", startName});
    return TakeFront(openFilesAnswers, std::vector<std::filesystem::path>());
}

std::optional<std::filesystem::path> FakeHost::ChooseSaveFile(const std::string& filter,
                                                              const std::string& defaultExt,
                                                              const std::filesystem::path& startName,
                                                              const std::string& title) {
    calls.push_back({CallKind::ChooseSaveFile, filter, title, defaultExt, startName});
    return TakeFront(saveAnswers, std::optional<std::filesystem::path>());
}

void FakeHost::ProgressBegin(const std::string& title, int maximum) {
    Call call{CallKind::ProgressBegin, title};
    call.number = maximum;
    calls.push_back(call);
}

void FakeHost::ProgressStep(int position) {
    Call call{CallKind::ProgressStep};
    call.number = position;
    calls.push_back(call);
    ++progressSteps;
}

void FakeHost::ProgressEnd() { calls.push_back({CallKind::ProgressEnd}); }

// Recorded and counted before the hook runs, so the hook already finds this call in the list. A
// hook that pumps again re-enters here and must end that itself.
void FakeHost::PumpMessages() {
    calls.push_back({CallKind::PumpMessages});
    ++pumpCount;
    if (onPump) onPump();
}

bool FakeHost::ShellOpen(const std::string& fileOrUrl) {
    calls.push_back({CallKind::ShellOpen, fileOrUrl});
    return shellOpenResult;
}

void FakeHost::ShowHelp(const std::string& topic) { calls.push_back({CallKind::ShowHelp, topic}); }

void FakeHost::RequestRedraw(unsigned targets) {
    Call call{CallKind::RequestRedraw};
    call.number = int(targets);
    calls.push_back(call);
    ++redrawCount;
    // Targets gather as bits: requests for 1 and then 4 leave 5 here and 2 in redrawCount, while
    // each Call keeps its own value.
    redrawTargets |= targets;
    if (onRedraw) onRedraw(targets);
}
