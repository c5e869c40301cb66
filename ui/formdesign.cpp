/*
 * Gives check boxes their texts, taking the caption's colour word from the geometry.
 */
#include "ui/formdesign.h"

#include "geometry/triangle.h"

namespace ui {

std::string checkBoxCaption(CheckBox box)
{
    return std::string(geometry::sideOfBox(box).colourWord) + "の正方形";
}

const char *checkBoxName(CheckBox box)
{
    switch (box) {
    case CheckBox::Check1:
        return "Check1";
    case CheckBox::Check2:
        return "Check2";
    case CheckBox::Check3:
        return "Check3";
    }
    // Any value outside the three cases still yields a string, never null.
    return "?";
}

}
