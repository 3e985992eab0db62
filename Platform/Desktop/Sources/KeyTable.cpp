#include "KeyTable.h"

namespace lumagrid {

std::span<const KeyTableRow> keyTable()
{
    // clang-format off
    static constexpr KeyTableRow rows[] = {
        {18, '1', 10}, {19, '2', 11}, {20, '3', 12}, {21, '4', 13}, {23, '5', 14}, {22, '6', 15},
        {26, '7', 16}, {28, '8', 17}, {25, '9', 18}, {29, '0', 19}, {27, '-', 20}, {24, '=', 21},
        {12, 'Q', 24}, {13, 'W', 25}, {14, 'E', 26}, {15, 'R', 27}, {17, 'T', 28}, {16, 'Y', 29},
        {32, 'U', 30}, {34, 'I', 31}, {31, 'O', 32}, {35, 'P', 33}, {33, '[', 34}, {30, ']', 35},
        {0, 'A', 38}, {1, 'S', 39}, {2, 'D', 40}, {3, 'F', 41}, {5, 'G', 42}, {4, 'H', 43},
        {38, 'J', 44}, {40, 'K', 45}, {37, 'L', 46}, {41, ';', 47}, {39, '\'', 48}, {50, '`', 49},
        {42, '\\', 51}, {6, 'Z', 52}, {7, 'X', 53}, {8, 'C', 54}, {9, 'V', 55}, {11, 'B', 56},
        {45, 'N', 57}, {46, 'M', 58}, {43, ',', 59}, {47, '.', 60}, {44, '/', 61}, {10, '<', 94},
        // The keypad.
        {82, '0', 90}, {83, '1', 87}, {84, '2', 88}, {85, '3', 89}, {86, '4', 83}, {87, '5', 84},
        {88, '6', 85}, {89, '7', 79}, {91, '8', 80}, {92, '9', 81}, {65, '.', 91}, {67, '*', 63},
        {69, '+', 86}, {75, '/', 106}, {78, '-', 82}, {81, '=', 125},
        // Keys known by their symbol.
        {36, Qt::Key_Return, 0, 0xff0d}, {76, Qt::Key_Enter, 0, 0xff8d}, {48, Qt::Key_Tab, 0, 0xff09},
        {48, Qt::Key_Backtab, 0, 0xff09}, {49, Qt::Key_Space, 0, 0x0020}, {51, Qt::Key_Backspace, 0, 0xff08},
        {53, Qt::Key_Escape, 0, 0xff1b}, {114, Qt::Key_Insert, 0, 0xff63}, {117, Qt::Key_Delete, 0, 0xffff},
        {115, Qt::Key_Home, 0, 0xff50}, {119, Qt::Key_End, 0, 0xff57}, {116, Qt::Key_PageUp, 0, 0xff55},
        {121, Qt::Key_PageDown, 0, 0xff56}, {123, Qt::Key_Left, 0, 0xff51}, {124, Qt::Key_Right, 0, 0xff53},
        {125, Qt::Key_Down, 0, 0xff54}, {126, Qt::Key_Up, 0, 0xff52}, {122, Qt::Key_F1, 0, 0xffbe},
        {120, Qt::Key_F2, 0, 0xffbf}, {99, Qt::Key_F3, 0, 0xffc0}, {118, Qt::Key_F4, 0, 0xffc1},
        {96, Qt::Key_F5, 0, 0xffc2}, {97, Qt::Key_F6, 0, 0xffc3}, {98, Qt::Key_F7, 0, 0xffc4},
        {100, Qt::Key_F8, 0, 0xffc5}, {101, Qt::Key_F9, 0, 0xffc6}, {109, Qt::Key_F10, 0, 0xffc7},
        {103, Qt::Key_F11, 0, 0xffc8}, {111, Qt::Key_F12, 0, 0xffc9},
    };
    // clang-format on
    return rows;
}

std::span<const ModifierTableRow> modifierTable()
{
    static constexpr ModifierTableRow rows[] = {
        {KeyStroke::shift, Qt::ShiftModifier, 0},
        {KeyStroke::ctrl, Qt::ControlModifier, 2},
        {KeyStroke::alt, Qt::AltModifier, 3},
        {KeyStroke::super, Qt::MetaModifier, 6},
    };
    return rows;
}

} // namespace lumagrid
