#pragma once

#include "surface/drawingsurface.h"
#include "surface/userscale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One line or text as a layer holds it, with the pen or font it was drawn in.
struct Mark
{
    enum class Kind : std::uint8_t { Line, Text };

    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0; ///< a text's top-left corner
    float x2 = 0, y2 = 0;
    std::optional<Colour> colour; ///< none: the foreground colour
    std::int16_t width = 0;       ///< lines only
    std::int16_t style = 0;       ///< lines only
    float fontSize = 0;           ///< texts only
    std::string text;

    /// Exact: the program and a redraw of the same state compute every coordinate alike.
    bool operator==(const Mark &other) const;
    bool operator!=(const Mark &other) const { return !(*this == other); }
};

std::string describe(const Mark &mark);

/// A DrawingSurface without a window or Qt: it keeps what each of its two layers holds as
/// marks in the order drawn, and answers like the real surface (a client area in pixels,
/// units that keep their size until the next Scale, check boxes with settable values).
class LayerRecorder final : public DrawingSurface
{
public:
    LayerRecorder(int clientWidth, int clientHeight);

    /// As if newly made at that client size, keeping only the memory it had.
    void reset(int clientWidth, int clientHeight);
    /// A new client size; the units stay as the last Scale set them.
    void setClientSize(int width, int height);
    void setValue(CheckBox box, std::int16_t value) { m_values[std::size_t(box)] = value; }

    const std::vector<Mark> &persistentLayer() const { return m_persistent; }
    const std::vector<Mark> &transientLayer() const { return m_transient; }
    /// Every call counts, queries included; an event that leaves this unchanged did nothing here.
    std::uint64_t operationCount() const { return m_operations; }
    std::uint64_t clsCount() const { return m_clsCount; }

    bool autoRedraw() const { return m_autoRedraw; }
    std::int16_t drawWidth() const { return m_drawWidth; }
    std::int16_t drawStyle() const { return m_drawStyle; }
    float fontSize() const { return m_fontSize; }
    Colour backColour() const { return m_backColour; }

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
    std::vector<Mark> &layer() { return m_autoRedraw ? m_persistent : m_transient; }

    int m_clientWidth;
    int m_clientHeight;
    surface::UserScale m_scale;
    std::array<std::int16_t, 3> m_values{};
    std::vector<Mark> m_persistent;
    std::vector<Mark> m_transient;
    std::uint64_t m_operations = 0;
    std::uint64_t m_clsCount = 0;

    bool m_autoRedraw = false;
    std::int16_t m_drawWidth = 1;
    std::int16_t m_drawStyle = 0;
    float m_fontSize = 8;
    Colour m_backColour = 0x00FFFFFF;
    float m_currentX = 0;
    float m_currentY = 0;
};
