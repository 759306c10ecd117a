/*
 * Ties the host's progress window to the life of an object, so it is ended on early returns and
 * exceptions too.
 */
#include "model/frame/ProgressWindow.h"

#include "platform/host/HostServices.h"

namespace {

class HostProgress final : public ProgressWindow {
public:
    HostProgress(const std::string& title, int maximum) { Host().ProgressBegin(title, maximum); }
    ~HostProgress() override { Host().ProgressEnd(); }
    // Not copyable: a copy's destructor would call ProgressEnd a second time for one
    // ProgressBegin.
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;
    void Step(int position) override { Host().ProgressStep(position); }
};

}  // namespace

std::unique_ptr<ProgressWindow> HostProgressWindow(const std::string& title, int maximum) {
    return std::make_unique<HostProgress>(title, maximum);
}
