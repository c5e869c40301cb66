#pragma once

#include "surface/drawingsurface.h"

#include <array>
#include <string>

namespace ui {

/// The designed client size, in logical pixels: the window is built at it, and the scene
/// initialiser first runs for it, before the window is shown at whatever size it gets.
inline constexpr int DesignedClientWidth = 847;
inline constexpr int DesignedClientHeight = 630;

/// A control's box in the client area, in logical pixels at the designed scale.
struct ControlBox
{
    int left, top, width, height;
};

/// A control's text in the program's Gothic face, its size in logical pixels.
struct ControlFont
{
    int pixelSize;
    bool bold;
};

inline constexpr const char *WindowTitle = "三角形の辺の上にできる正方形の面積の比較";
/// The window's own font, which the instruction label and the area texts use: at 11 pixels
/// the instruction wraps into two lines within its box.
inline constexpr ControlFont WindowFont{11, false};

/// Label1, the title, on white. Its designed height is that of one line of the designed
/// face; each front end grows it to the line height of the face that stands in for it.
inline constexpr ControlBox Label1Box{8, 8, 431, 21};
inline constexpr ControlFont Label1Font{21, true};
inline constexpr Colour Label1Background = 0x00FFFFFF;

/// Label2, the instruction, in the window's font and colour.
inline constexpr const char *Label2Text = "面積を表示したいものにチェックを入れる";
inline constexpr ControlBox Label2Box{8, 48, 129, 25};

/// A check box, each tinted after its square's colour.
struct CheckBoxDesign
{
    CheckBox box;
    ControlBox place;
    /// 0x00BBGGRR, as the palette.
    Colour tint;
};

/// The boxes in their tab order, Check1, Check2, Check3, as they stand from the top.
inline constexpr ControlFont CheckBoxFont{19, false};
inline constexpr std::array<CheckBoxDesign, 3> CheckBoxes{{
    {CheckBox::Check1, {8, 80, 121, 25}, 0x00C0C0FF},
    {CheckBox::Check2, {8, 112, 121, 25}, 0x00C0FFC0},
    {CheckBox::Check3, {8, 144, 121, 25}, 0x00FFFFC0},
}};

/// A box's caption: the colour of its square, "赤の正方形" for Check1.
std::string checkBoxCaption(CheckBox box);

/// A box's name as the design names it, "Check1" for Check1.
const char *checkBoxName(CheckBox box);

}
