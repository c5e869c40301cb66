#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A colour as the surface takes it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

/// The three check boxes whose Value the figure reads.
enum class CheckBox { Check1, Check2, Check3 };

/// The DrawStyle that draws dotted lines; a pen wider than one pixel draws it solid.
inline constexpr std::int16_t DrawStyleDotted = 2;

/// What the program uses of its window: a client area to draw on in user units,
/// with a persistent and a transient layer, and the check boxes' values.
///
/// Every operation may fail; a failure throws RuntimeError naming the operation.
/// Coordinates are single precision, so that the narrowing from the scene's doubles
/// happens at the call, where a reader sees it.
class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;

    /// Maps the client area onto the rectangle from (left, top) to (right, bottom).
    virtual void Scale(float left, float top, float right, float bottom) = 0;
    /// The client size in the current units; units keep their size when the client area changes.
    virtual float ScaleWidth() = 0;
    virtual float ScaleHeight() = 0;

    /// On: drawing goes to the persistent layer. Off: to the transient layer.
    virtual void AutoRedraw(bool on) = 0;
    /// With AutoRedraw on, clears both layers to the background colour;
    /// with it off, removes the transient drawing only.
    virtual void Cls() = 0;
    /// Sets the background colour and clears both layers to it.
    virtual void BackColor(Colour colour) = 0;
    virtual void DrawWidth(std::int16_t pixels) = 0;
    virtual void DrawStyle(std::int16_t style) = 0;
    /// A line in the current pen; without a colour, in the foreground colour.
    virtual void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) = 0;
    virtual void FontSize(float points) = 0;
    virtual void CurrentX(float x) = 0;
    virtual void CurrentY(float y) = 0;
    /// Text with its top-left corner at the current position, in the foreground colour.
    virtual void Print(const std::string &text) = 0;
    /// Repaints the window at once.
    virtual void Refresh() = 0;

    /// The colour of an index 0 to 15 into the standard 16-colour palette.
    virtual Colour PaletteColour(std::int16_t index) = 0;
    /// A check box's state: 0 clear, 1 checked, 2 greyed.
    virtual std::int16_t Value(CheckBox box) = 0;
};
