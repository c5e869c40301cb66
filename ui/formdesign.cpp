#include "ui/formdesign.h"

#include "geometry/triangle.h"

namespace ui {

std::string checkBoxCaption(CheckBox box)
{
    return std::string(geometry::sideOfBox(box).colourWord) + "の正方形";
}

}
