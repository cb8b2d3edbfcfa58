#pragma once
#include <Qt>
#include <cstdint>

class QKeyEvent;

// Key presses in the key codes the keyboard map stores: the positional codes
// of a US keyboard (A 0, S 1, D 2, ... Space 49, arrows 123 to 126).
namespace keytranslate {

// A key the map has no code for. It matches no binding: an unknown key must
// never stand for "A", whose code is 0.
constexpr uint16_t kNoKey = 0xFFFF;

// The code of a Qt key. Letters, Space, Comma, Period, F1 to F8 and the
// arrows go by what the key means on this layout. Shift with Comma and Period
// arrives as Less and Greater, so with Shift those count as Comma and Period.
// Any other key that is not a special key (a Cyrillic letter, or ";" where
// Shift with Comma gives it) goes by its place on the board, the X11 key code;
// 0 means the event has none.
uint16_t macKeyCode(int qtKey, uint32_t nativeScanCode = 0, bool shift = false);

struct KeyStroke {
    uint16_t code = kNoKey;
    bool shift = false;   // either Shift key
    bool control = false; // Control; Alt, Meta and the keypad flag play no part
};

KeyStroke fromModifiers(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode = 0);
KeyStroke fromEvent(const QKeyEvent& event);

} // namespace keytranslate
