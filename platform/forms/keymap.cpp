/*
 * Turns Qt::Key values into virtual-key codes. Letters and digits pass through unchanged, and F1
 * to F24 map by their offset from VK_F1. Every other key is looked up in the KeyCodes table, where
 * several Qt keys share one code, such as Return and Enter, or a symbol and its shifted form. Keys
 * not covered give 0.
 */
#include "platform/forms/keymap.h"

#include <Qt>

#include "platform/forms/keys.h"

namespace {

// Pairs one Qt::Key value with the virtual-key code it stands for.
struct TKeyCode {
    int qt;
    uint16_t vk;
};

// Keys whose codes are not their characters.
constexpr TKeyCode KeyCodes[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_At, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_yen, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_AsciiCircum, 222},
    {Qt::Key_Muhenkan, 29},
    {Qt::Key_Henkan, 28},
    {Qt::Key_Zenkaku_Hankaku, 244},
    {Qt::Key_Hiragana_Katakana, 242},
};

} // namespace

// Qt::Key_A is 65, the same as VkLetter('A'), so the letter and digit ranges need no table.
uint16_t VirtualKeyOf(int qtKey) {
    // Letters and digits are their own codes; Qt reports letters as capitals
    // whatever Shift and Caps Lock say.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    // For example, Qt::Key_F5 is four past Key_F1, so it gives VK_F1 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    // This is a linear scan, and no Qt key appears twice in the table, so the order of entries
    // does not change any result.
    for (const TKeyCode& code : KeyCodes)
        if (code.qt == qtKey)
            return code.vk;
    // Callers must treat 0 as "no code".
    return 0;
}
