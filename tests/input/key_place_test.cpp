// Letter keys on layouts without Latin letters count by their place on the
// keyboard; Latin layouts keep their letters; other keys never change.

#include <gtest/gtest.h>

#include "shell/input/qt_key_map.h"
#include "shell/input/virtual_keys.h"

namespace kubrano {
namespace {

// X11 scan codes of a PC keyboard (evdev code + 8).
constexpr std::uint32_t ScanQ = 24;
constexpr std::uint32_t ScanR = 27;
constexpr std::uint32_t ScanT = 28;
constexpr std::uint32_t ScanY = 29;
constexpr std::uint32_t ScanO = 32;
constexpr std::uint32_t ScanP = 33;
constexpr std::uint32_t ScanL = 46;
constexpr std::uint32_t ScanK = 45;
constexpr std::uint32_t ScanSemicolon = 47;
constexpr std::uint32_t ScanZ = 52;
constexpr std::uint32_t ScanX = 53;
constexpr std::uint32_t ScanM = 58;
constexpr std::uint32_t ScanComma = 59;
constexpr std::uint32_t ScanDigit1 = 10;
constexpr std::uint32_t ScanLeft = 113;
constexpr std::uint32_t ScanKeypad8 = 80;

TEST(InputKeyPlace, LettersOfOtherScriptsCountAsTheKeyAtTheirPlace) {
    struct Case {
        const char* layout;
        int qtKey;
        std::uint32_t scanCode;
        int expected;
    };
    const Case cases[] = {
        // Russian: the bound letters and the ends of each row.
        {"ru", 0x041A, ScanR, 'R'},               // К
        {"ru", 0x0415, ScanT, 'T'},               // Е
        {"ru", 0x0429, ScanO, 'O'},               // Щ
        {"ru", 0x0417, ScanP, 'P'},               // З
        {"ru", 0x041B, ScanK, 'K'},               // Л
        {"ru", 0x0427, ScanX, 'X'},               // Ч
        {"ru", 0x0419, ScanQ, 'Q'},               // Й
        {"ru", 0x0414, ScanL, 'L'},               // Д
        {"ru", 0x042F, ScanZ, 'Z'},               // Я
        {"ru", 0x042C, ScanM, 'M'},               // Ь
        {"ru", 0x0416, ScanSemicolon, vk::Oem1},  // Ж
        {"ru", 0x0411, ScanComma, vk::OemComma},  // Б
        {"ru", Qt::Key_1, ScanDigit1, '1'},
        // Greek.
        {"gr", 0x03A1, ScanR, 'R'},  // Ρ
        {"gr", 0x03A4, ScanT, 'T'},  // Τ
        {"gr", 0x039A, ScanK, 'K'},  // Κ
        {"gr", 0x03A7, ScanX, 'X'},  // Χ
        // Latin layouts: the letter on the key, wherever the key is.
        {"de", Qt::Key_Z, ScanY, 'Z'},
        {"de", Qt::Key_Y, ScanZ, 'Y'},
        {"fr", Qt::Key_A, ScanQ, 'A'},
        {"us", Qt::Key_R, ScanR, 'R'},
        // A letter from a platform that gives no scan code: no key.
        {"ru", 0x041A, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.qtKey, Qt::NoModifier, c.scanCode), c.expected)
            << c.layout << " Qt key 0x" << std::hex << c.qtKey << std::dec << " at scan code " << c.scanCode;
    }
}

TEST(InputKeyPlace, ArrowsAndKeypadAreTheSameOnEveryLayout) {
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Left, Qt::NoModifier, ScanLeft), vk::Left);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_8, Qt::KeypadModifier, ScanKeypad8), vk::Numpad8);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Up, Qt::KeypadModifier, ScanKeypad8), vk::Up);
    // Only the main block has places: the keypad's scan codes name no letter.
    EXPECT_EQ(VirtualKeyAtPlace(ScanKeypad8), 0);
    EXPECT_EQ(VirtualKeyAtPlace(ScanLeft), 0);
}

}  // namespace
}  // namespace kubrano
