#pragma once

#include "surface/drawingsurface.h"
#include "surface/userscale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// A DrawingSurface that writes every call, with its arguments and its answer, as one line,
/// and answers as the window's surfaces do: a client area in pixels, units that keep their
/// size until the next Scale, check boxes with the values that the scene sets.
class TracingSurface final : public DrawingSurface
{
public:
    struct WorldPoint
    {
        float x, y;
    };

    TracingSurface(int clientWidth, int clientHeight);

    /// A new client size, as the window system reports it before the Resize event.
    void setClientSize(int width, int height);
    void setValue(CheckBox box, std::int16_t value);

    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }
    const surface::UserScale &scale() const { return m_scale; }
    /// A pixel point of the client area in the current units, single precision, as the
    /// front ends hand the pointer to the mouse handlers.
    WorldPoint logicalToWorld(double x, double y) const;

    void Scale(float left, float top, float right, float bottom) override;
    float ScaleWidth() override;
    float ScaleHeight() override;
    void AutoRedraw(bool on) override;
    void Cls() override;
    void BackColor(Colour colour) override;
    void DrawWidth(std::int16_t pixels) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) override;
    void FontSize(float points) override;
    void CurrentX(float x) override;
    void CurrentY(float y) override;
    void Print(const std::string &text) override;
    void Refresh() override;
    Colour PaletteColour(std::int16_t index) override;
    std::int16_t Value(CheckBox box) override;

private:
    int m_clientWidth;
    int m_clientHeight;
    surface::UserScale m_scale;
    std::array<std::int16_t, 3> m_values{};
};

/// "Check1", "Check2" or "Check3".
const char *checkBoxName(CheckBox box);

/// A colour as six hexadecimal digits, 0xBBGGRR.
std::string colourText(Colour colour);
