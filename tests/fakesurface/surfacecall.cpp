/*
 * Turns operations and colours into short text, such as the operation named in the error that
 * FakeSurface injects.
 */
#include "surfacecall.h"

#include "ui/formdesign.h"

#include <cstdio>

const char *operationName(Operation operation)
{
    // There is no default label, so a compiler that warns of unhandled enumerators points out an
    // operation missing here.
    switch (operation) {
    case Operation::Scale:
        return "Scale";
    case Operation::ScaleWidth:
        return "ScaleWidth";
    case Operation::ScaleHeight:
        return "ScaleHeight";
    case Operation::AutoRedraw:
        return "AutoRedraw";
    case Operation::Cls:
        return "Cls";
    case Operation::BackColor:
        return "BackColor";
    case Operation::DrawWidth:
        return "DrawWidth";
    case Operation::DrawStyle:
        return "DrawStyle";
    case Operation::Line:
        return "Line";
    case Operation::FontSize:
        return "FontSize";
    case Operation::CurrentX:
        return "CurrentX";
    case Operation::CurrentY:
        return "CurrentY";
    case Operation::Print:
        return "Print";
    case Operation::Refresh:
        return "Refresh";
    case Operation::PaletteColour:
        return "PaletteColour";
    case Operation::Value:
        return "Value";
    }
    // Reached only by a value that is no enumerator.
    return "?";
}

std::string colourText(Colour colour)
{
    char text[16];
    // Six digits are the least, not the most: 0xff becomes 0x0000ff.
    std::snprintf(text, sizeof text, "0x%06x", unsigned(colour));
    return text;
}
