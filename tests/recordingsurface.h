#pragma once

#include "surface/drawingsurface.h"
#include "surface/userscale.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string>

/// One operation on the surface, as the program called it.
struct Call
{
    QString operation;
    QList<double> numbers;
    std::optional<Colour> colour;
    QString text;

    /// Numbers agree to 1e-12: the geometry's rounding may turn an exact 0 into 1e-15.
    bool operator==(const Call &other) const;
    bool operator!=(const Call &other) const { return !(*this == other); }
};

char *toString(const Call &call);
QString describe(const Call &call);

/// Expected calls, written as the tests read best.
Call line(double x1, double y1, double x2, double y2, std::int16_t paletteIndex);
Call foregroundLine(double x1, double y1, double x2, double y2);
Call print(double x, double y, const QString &text);
Call valueRead(CheckBox box);

/// A DrawingSurface that records every call in order and answers like the real one:
/// a client area in pixels, units that keep their size until the next Scale, check
/// boxes with settable values. It can make the Nth operation from now on fail.
class RecordingSurface final : public DrawingSurface
{
public:
    explicit RecordingSurface(int clientWidth = 847, int clientHeight = 630);

    /// A new client size; the units stay as the last Scale set them.
    void setClientSize(int width, int height);
    void setValue(CheckBox box, std::int16_t value) { m_values[std::size_t(box)] = value; }
    /// The operation counted n from now (1 = the next one) throws RuntimeError.
    void failAt(int n) { m_failIn = n; }

    const QList<Call> &calls() const { return m_calls; }
    /// Only the calls of the named operations, in order.
    QList<Call> calls(const QList<QString> &operations) const;
    /// Lines and texts in the order drawn, with Print folded with its position.
    QList<Call> picture() const;
    void clearCalls() { m_calls.clear(); }
    int operationCount() const { return m_operationCount; }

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
    void operation(const char *name);
    void record(Call call);

    int m_clientWidth;
    int m_clientHeight;
    surface::UserScale m_scale;
    std::array<std::int16_t, 3> m_values{};
    int m_failIn = 0;
    int m_operationCount = 0;
    QList<Call> m_calls;

    bool m_autoRedraw = false;
    std::int16_t m_drawWidth = 1;
    std::int16_t m_drawStyle = 0;
    float m_fontSize = 8;
    Colour m_backColour = 0x00FFFFFF;
};
