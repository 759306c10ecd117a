#include "model/frame/TextDialogRunner.h"

namespace {

TextDialogRunner& Installed() {
    static TextDialogRunner runner;
    return runner;
}

}  // namespace

void SetTextDialogRunner(TextDialogRunner runner) { Installed() = std::move(runner); }

TextAnswer RunTextDialog(const TextValues* edit) {
    // A copy: the dialog's end may install another runner.
    const TextDialogRunner runner = Installed();
    return runner ? runner(edit) : TextAnswer{};
}
