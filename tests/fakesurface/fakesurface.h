#pragma once

#include "surfacecall.h"

#include "surface/drawingsettings.h"
#include "surface/drawingsurface.h"
#include "surface/userscale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// A DrawingSurface without a window or a toolkit, for the tests, the fuzzer and the numbers
/// harness: it answers as the window's surfaces do (a client area in pixels, units that keep
/// their size until the next Scale, the settings that every surface holds, check boxes with
/// the values given here) and hands each operation that it carried out to record(), in order.
/// It can make the Nth operation from now on fail.
class FakeSurface : public DrawingSurface
{
public:
    FakeSurface(int clientWidth, int clientHeight);

    /// A new client size; the units stay as the last Scale set them.
    void setClientSize(int width, int height);
    void setValue(CheckBox box, std::int16_t value) { m_values[std::size_t(box)] = value; }
    /// The operation counted n from now (1 = the next one) throws RuntimeError before it does anything.
    void failAt(int n) { m_failIn = n; }

    const surface::UserScale &scale() const { return m_scale; }
    const surface::DrawingSettings &settings() const { return m_settings; }
    /// Every operation counts, queries and failed ones included: an event that leaves this
    /// unchanged did nothing here.
    std::uint64_t operationCount() const { return m_operationCount; }

    void Scale(float left, float top, float right, float bottom) final;
    float ScaleWidth() final;
    float ScaleHeight() final;
    void AutoRedraw(bool on) final;
    void Cls() final;
    void BackColor(Colour colour) final;
    void DrawWidth(std::int16_t pixels) final;
    void DrawStyle(std::int16_t style) final;
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) final;
    void FontSize(float points) final;
    void CurrentX(float x) final;
    void CurrentY(float y) final;
    void Print(const std::string &text) final;
    void Refresh() final;
    Colour PaletteColour(std::int16_t index) final;
    std::int16_t Value(CheckBox box) final;

protected:
    /// An operation once carried out, the settings already changed by it; one that threw is
    /// not recorded.
    virtual void record(const SurfaceCall &call) = 0;

private:
    void begin(Operation operation);

    int m_clientWidth;
    int m_clientHeight;
    surface::UserScale m_scale;
    surface::DrawingSettings m_settings;
    std::array<std::int16_t, 3> m_values{};
    int m_failIn = 0;
    std::uint64_t m_operationCount = 0;
};
