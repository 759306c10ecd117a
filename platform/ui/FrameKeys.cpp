/*
 * Recognises a key press in three steps. Keys that read the same under every layout are taken by
 * their Qt key, then the rest by native scan code, and the layout's key is asked only when the
 * event carries no scan code. The first step that applies decides, so a key keeps one meaning
 * whatever letters the layout prints.
 */
#include "platform/ui/FrameKeys.h"

#include <QKeyEvent>

namespace {

// X keyboard codes (evdev code + 8) of the keys that a layout changes.
struct ScanKey {
    quint32 code;
    FrameKey key;
};
// The F key has evdev code 33, so 33 + 8 = 41 gives F even when the layout types a Cyrillic
// letter. Minus and Plus have two rows each, for the main block and the keypad.
constexpr ScanKey kScanKeys[] = {
    {10, FrameKey::One}, {11, FrameKey::Two},   {20, FrameKey::Minus}, {21, FrameKey::Plus}, {24, FrameKey::Q},
    {25, FrameKey::W},   {27, FrameKey::R},     {29, FrameKey::Y},     {38, FrameKey::A},    {39, FrameKey::S},
    {40, FrameKey::D},   {41, FrameKey::F},     {45, FrameKey::K},     {52, FrameKey::Z},    {82, FrameKey::Minus},
    {86, FrameKey::Plus},
};

// Keys that read the same under every layout.
FrameKey FixedKey(int key) {
    switch (key) {
        case Qt::Key_Escape: return FrameKey::Esc;
        case Qt::Key_Control: return FrameKey::Ctrl;
        case Qt::Key_F1: return FrameKey::F1;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: return FrameKey::Arrow;
        case Qt::Key_Delete: return FrameKey::Delete;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return FrameKey::Tab;
        default: return FrameKey::None;
    }
}

// Keypad 1 and 2 give None to agree with kScanKeys, which holds the main-row digits alone.
FrameKey LayoutKey(const QKeyEvent& event) {
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_F: return FrameKey::F;
        case Qt::Key_K: return FrameKey::K;
        case Qt::Key_Z: return FrameKey::Z;
        case Qt::Key_Y: return FrameKey::Y;
        case Qt::Key_Q: return FrameKey::Q;
        case Qt::Key_W: return FrameKey::W;
        case Qt::Key_A: return FrameKey::A;
        case Qt::Key_S: return FrameKey::S;
        case Qt::Key_D: return FrameKey::D;
        case Qt::Key_R: return FrameKey::R;
        case Qt::Key_1: return keypad ? FrameKey::None : FrameKey::One;
        case Qt::Key_2: return keypad ? FrameKey::None : FrameKey::Two;
        case Qt::Key_Plus:
        case Qt::Key_Equal: return FrameKey::Plus;
        case Qt::Key_Minus: return FrameKey::Minus;
        default: return FrameKey::None;
    }
}

}  // namespace

FrameKey ClassifyKey(const QKeyEvent& event) {
    if (FrameKey fixed = FixedKey(event.key()); fixed != FrameKey::None) return fixed;
    const quint32 scan = event.nativeScanCode();
    if (scan == 0) return LayoutKey(event);
    for (const ScanKey& s : kScanKeys)
        if (s.code == scan) return s.key;
    // A real code outside the table is final: trying the layout here would let a letter act from
    // the wrong physical key.
    return FrameKey::None;
}
