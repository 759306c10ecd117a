// CalibQuiet: clears the main frame's redraw flag for the length of a search (no view is
// redrawn, no progress window or fit message shown) and restores it after. A scope guard.
#pragma once

#include "model/frame/FrameState.h"

class RedrawPause {
public:
    RedrawPause() : saved_(Frame().redrawEnabled) { Frame().redrawEnabled = false; }
    ~RedrawPause() { Frame().redrawEnabled = saved_; }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    bool saved_;
};
