// The window's design as the page is built from it: the title and the labels' texts, the
// controls' places, fonts and tints, the boxes' captions and how many parts of the figure have
// words, all as the core holds them, printed as one JSON object. It runs at build time, so
// that the page's HTML and styles carry no copy of what the desktop window is built from.

#include "geometry/triangle.h"
#include "ui/formdesign.h"

#include <cstdio>
#include <string>
#include <tuple>

namespace {

std::string quoted(const std::string &text)
{
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + '"';
}

std::string place(const ui::ControlBox &box)
{
    return "{\"left\": " + std::to_string(box.left) + ", \"top\": " + std::to_string(box.top)
           + ", \"width\": " + std::to_string(box.width) + ", \"height\": " + std::to_string(box.height) + "}";
}

std::string font(const ui::ControlFont &font)
{
    return "{\"pixelSize\": " + std::to_string(font.pixelSize) + ", \"bold\": " + (font.bold ? "true" : "false")
           + "}";
}

// Red, green and blue from 0 to 255.
std::string colour(Colour colour)
{
    return "[" + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) + ", "
           + std::to_string((colour >> 16) & 0xFF) + "]";
}

}

int main()
{
    std::string boxes;
    for (const ui::CheckBoxDesign &box : ui::CheckBoxes) {
        boxes += boxes.empty() ? "\n    " : ",\n    ";
        boxes += "{\"id\": " + quoted(ui::checkBoxName(box.box)) + ", \"caption\": " + quoted(ui::checkBoxCaption(box.box))
                 + ", \"place\": " + place(box.place) + ", \"tint\": " + colour(box.tint) + "}";
    }
    const std::string design =
        "{\n  \"title\": " + quoted(ui::WindowTitle) + ",\n  \"clientSize\": {\"width\": "
        + std::to_string(ui::DesignedClientWidth) + ", \"height\": " + std::to_string(ui::DesignedClientHeight)
        + "},\n  \"windowFont\": " + font(ui::WindowFont) + ",\n  \"label1\": {\"place\": " + place(ui::Label1Box)
        + ", \"font\": " + font(ui::Label1Font) + ", \"background\": " + colour(ui::Label1Background)
        + "},\n  \"label2\": {\"text\": " + quoted(ui::Label2Text) + ", \"place\": " + place(ui::Label2Box)
        + "},\n  \"checkBoxFont\": " + font(ui::CheckBoxFont) + ",\n  \"checkBoxes\": [" + boxes
        + "\n  ],\n  \"figure\": {\"vertices\": " + std::to_string(std::tuple_size_v<geometry::Triangle>)
        + ", \"squares\": " + std::to_string(geometry::squareDrawingOrder.size()) + "}\n}\n";
    // A design cut short would make a page without some of its controls.
    return std::fputs(design.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
