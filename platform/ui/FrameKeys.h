// The keys of the frame's keyboard table, recognised by physical key (the X keyboard
// code) so that they act the same under a Cyrillic or a Latin layout.
#pragma once

class QKeyEvent;

enum class FrameKey {
    None, Esc, F, Ctrl, K, Z, Y, Q, W, One, Two, F1, Arrow, Delete, Tab, Plus, Minus, A, S, D, R,
};

// Which table key the event is. Platforms that give no scan code (offscreen, synthetic
// events) are matched by the layout's key instead.
FrameKey ClassifyKey(const QKeyEvent& event);
