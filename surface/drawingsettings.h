#pragma once

#include "surface/drawingsurface.h"
#include "surface/palette.h"

#include <cstdint>

namespace surface {

/// What a surface draws with, as the program last set it: the layer that drawing goes to,
/// the pen, the text size, the current position and the colours. Each surface holds one, so
/// that every surface accepts and refuses the same values; a refused value throws the
/// runtime's RuntimeError for its setting and leaves the setting as it was.
class DrawingSettings
{
public:
    bool autoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }

    std::int16_t drawWidth() const { return m_drawWidth; }
    /// At least 1 pixel.
    void setDrawWidth(std::int16_t pixels);
    std::int16_t drawStyle() const { return m_drawStyle; }
    /// 0 to 6.
    void setDrawStyle(std::int16_t style);

    float fontSize() const { return m_fontSize; }
    /// A positive, finite number of points.
    void setFontSize(float points);

    /// Where the next text's top-left corner goes, in user units.
    float currentX() const { return m_currentX; }
    void setCurrentX(float x) { m_currentX = x; }
    float currentY() const { return m_currentY; }
    void setCurrentY(float y) { m_currentY = y; }

    Colour backColour() const { return m_backColour; }
    void setBackColour(Colour colour) { m_backColour = colour; }
    /// The program never sets a foreground colour: lines without one, and texts, are black.
    Colour foreColour() const { return Black; }

private:
    bool m_autoRedraw = false;
    std::int16_t m_drawWidth = 1;
    std::int16_t m_drawStyle = 0;
    float m_fontSize = 9;
    float m_currentX = 0;
    float m_currentY = 0;
    Colour m_backColour = White;
};

}
