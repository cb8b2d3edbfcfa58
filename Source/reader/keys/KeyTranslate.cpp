#include "reader/keys/KeyTranslate.h"

#include <QKeyEvent>

namespace keytranslate {
namespace {

// Codes of A to Z.
constexpr uint16_t kLetters[26] = {0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46,
                                   45, 31, 35, 12, 15, 1,  17, 32, 9,  13, 7,  16, 6};

struct ScanCode {
    uint32_t x11;
    uint16_t code;
};

// X11 key codes (evdev + 8) of the keys the map knows, by their place.
constexpr ScanCode kScanCodes[] = {
    {38, 0},   {56, 11},  {54, 8},   {40, 2},   {26, 14},  {41, 3},   {42, 5},   {43, 4},   {31, 34},
    {44, 38},  {45, 40},  {46, 37},  {58, 46},  {57, 45},  {32, 31},  {33, 35},  {24, 12},  {27, 15},
    {39, 1},   {28, 17},  {30, 32},  {55, 9},   {25, 13},  {53, 7},   {29, 16},  {52, 6},   {60, 47},
    {59, 43},  {65, 49},  {67, 122}, {68, 120}, {69, 99},  {70, 118}, {71, 96},  {72, 97},  {73, 98},
    {74, 100}, {113, 123}, {114, 124}, {116, 125}, {111, 126},
};

uint16_t fromQtKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return kLetters[qtKey - Qt::Key_A];
    switch (qtKey) {
    case Qt::Key_Period: return 47;
    case Qt::Key_Comma: return 43;
    case Qt::Key_Space: return 49;
    case Qt::Key_F1: return 122;
    case Qt::Key_F2: return 120;
    case Qt::Key_F3: return 99;
    case Qt::Key_F4: return 118;
    case Qt::Key_F5: return 96;
    case Qt::Key_F6: return 97;
    case Qt::Key_F7: return 98;
    case Qt::Key_F8: return 100;
    case Qt::Key_Left: return 123;
    case Qt::Key_Right: return 124;
    case Qt::Key_Down: return 125;
    case Qt::Key_Up: return 126;
    default: return kNoKey;
    }
}

uint16_t fromScanCode(uint32_t nativeScanCode)
{
    for (const ScanCode& s : kScanCodes)
        if (s.x11 == nativeScanCode)
            return s.code;
    return kNoKey;
}

// Keys such as Escape, Home or F12 mean the same on every layout.
bool isSpecialKey(int qtKey) { return (qtKey & 0x01000000) != 0; }

} // namespace

uint16_t macKeyCode(int qtKey, uint32_t nativeScanCode, bool shift)
{
    const uint16_t code = fromQtKey(qtKey);
    if (code != kNoKey)
        return code;
    if (qtKey == Qt::Key_Less || qtKey == Qt::Key_Greater) {
        // The comma and period keys with Shift on a US board; elsewhere "<"
        // may be a key of its own, which its place tells apart.
        if (nativeScanCode != 0)
            return fromScanCode(nativeScanCode);
        return shift ? (qtKey == Qt::Key_Less ? 43 : 47) : kNoKey;
    }
    if (isSpecialKey(qtKey) || nativeScanCode == 0)
        return kNoKey;
    return fromScanCode(nativeScanCode);
}

KeyStroke fromModifiers(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode)
{
    KeyStroke k;
    k.shift = modifiers.testFlag(Qt::ShiftModifier);
    k.code = macKeyCode(qtKey, nativeScanCode, k.shift);
    k.control = modifiers.testFlag(Qt::ControlModifier);
    return k;
}

KeyStroke fromEvent(const QKeyEvent& event)
{
    return fromModifiers(event.key(), event.modifiers(), event.nativeScanCode());
}

} // namespace keytranslate
