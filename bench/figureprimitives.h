#pragma once

#include "surface/drawingsurface.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

/// The lines and texts of a drawing, in logical pixels, as a bare painter would draw them.
struct FigurePrimitives
{
    struct Line
    {
        QLineF line;
        QColor colour;
    };
    struct Text
    {
        QPointF topLeft;
        QString text;
    };
    std::vector<Line> lines;
    std::vector<Text> texts;
};

/// A surface that keeps what the figure's code draws instead of drawing it, with every
/// check box checked. World points become logical pixels through the given mapping.
class PrimitiveRecorder final : public DrawingSurface
{
public:
    explicit PrimitiveRecorder(std::function<QPointF(double, double)> worldToLogical);

    const FigurePrimitives &primitives() const { return m_primitives; }

    void Scale(float, float, float, float) override {}
    float ScaleWidth() override { return 0; }
    float ScaleHeight() override { return 0; }
    void AutoRedraw(bool) override {}
    void Cls() override {}
    void BackColor(Colour) override {}
    void DrawWidth(std::int16_t) override {}
    void DrawStyle(std::int16_t) override {}
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) override;
    void FontSize(float) override {}
    void CurrentX(float x) override { m_currentX = x; }
    void CurrentY(float y) override { m_currentY = y; }
    void Print(const std::string &text) override;
    void Refresh() override {}
    Colour PaletteColour(std::int16_t index) override;
    std::int16_t Value(CheckBox) override { return 1; }

private:
    std::function<QPointF(double, double)> m_worldToLogical;
    FigurePrimitives m_primitives;
    float m_currentX = 0;
    float m_currentY = 0;
};
