#include "shell/input/qt_key_map.h"

#include <array>
#include <string_view>
#include <utility>

#include <QChar>

#include "shell/input/virtual_keys.h"

namespace kubrano {

namespace {

// Keys whose code is the same on the keypad and elsewhere.
constexpr std::array<std::pair<int, int>, 37> FixedKeys{{
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Meta, vk::LeftWin},
    {Qt::Key_Menu, vk::Apps},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::ScrollLock},
    {Qt::Key_Semicolon, vk::Oem1},
    {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_QuoteLeft, vk::Oem3},
    {Qt::Key_BracketLeft, vk::Oem4},
    {Qt::Key_Backslash, vk::Oem5},
    {Qt::Key_BracketRight, vk::Oem6},
    {Qt::Key_Apostrophe, vk::Oem7},
    {Qt::Key_Colon, vk::Oem1},
}};

// Keys that are one thing on the keypad and another in the main block.
struct SplitKey {
    int qtKey;
    int keypad;
    int main;
};
constexpr std::array<SplitKey, 6> SplitKeys{{
    {Qt::Key_Asterisk, vk::Multiply, 0},
    {Qt::Key_Plus, vk::Add, vk::OemPlus},
    {Qt::Key_Minus, vk::Subtract, vk::OemMinus},
    {Qt::Key_Period, vk::Decimal, vk::OemPeriod},
    {Qt::Key_Comma, vk::Decimal, vk::OemComma},
    {Qt::Key_Slash, vk::Divide, vk::Oem2},
}};

// The main block's letter rows by X11 scan code (evdev code + 8), as the
// keys are labelled on a US keyboard.
constexpr std::uint32_t FirstRowScan = 24;  // Q
constexpr std::string_view FirstRow = "QWERTYUIOP";
constexpr std::uint32_t SecondRowScan = 38;  // A
constexpr std::string_view SecondRow = "ASDFGHJKL";
constexpr std::uint32_t ThirdRowScan = 52;  // Z
constexpr std::string_view ThirdRow = "ZXCVBNM";
// The keys around the letters, which hold letters on other layouts too.
constexpr std::array<std::pair<std::uint32_t, int>, 9> PunctuationPlaces{{
    {34, vk::Oem4},
    {35, vk::Oem6},
    {47, vk::Oem1},
    {48, vk::Oem7},
    {49, vk::Oem3},
    {51, vk::Oem5},
    {59, vk::OemComma},
    {60, vk::OemPeriod},
    {61, vk::Oem2},
}};

// A letter that is none of A..Z: the layout puts another script on the key.
bool IsOtherLetter(int qtKey) {
    if (qtKey <= 0 || qtKey > 0xFFFF || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return false;
    return QChar(static_cast<char16_t>(qtKey)).isLetter();
}

}  // namespace

int VirtualKeyAtPlace(std::uint32_t scanCode) {
    for (const auto& [first, row] : {std::pair{FirstRowScan, FirstRow}, std::pair{SecondRowScan, SecondRow},
                                     std::pair{ThirdRowScan, ThirdRow}}) {
        if (scanCode >= first && scanCode < first + row.size()) return vk::Letter(row[scanCode - first]);
    }
    for (const auto& [place, code] : PunctuationPlaces) {
        if (place == scanCode) return code;
    }
    return 0;
}

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t scanCode) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return vk::LetterA + (qtKey - Qt::Key_A);
    }
    if (IsOtherLetter(qtKey)) {
        return VirtualKeyAtPlace(scanCode);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return (keypad ? vk::Numpad0 : vk::Digit0) + (qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return vk::F1 + (qtKey - Qt::Key_F1);
    }
    for (const auto& [key, code] : FixedKeys) {
        if (key == qtKey) {
            return code;
        }
    }
    for (const SplitKey& split : SplitKeys) {
        if (split.qtKey == qtKey) {
            return keypad ? split.keypad : split.main;
        }
    }
    return 0;
}

}  // namespace kubrano
