#include "recordingsurface.h"

#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace {

QString colourName(Colour colour)
{
    for (std::int16_t index = 0; index < 16; ++index)
        if (surface::paletteColour(index) == colour)
            return QStringLiteral("palette %1").arg(index);
    return QStringLiteral("0x%1").arg(colour, 6, 16, QLatin1Char('0'));
}

const char *checkBoxName(CheckBox box)
{
    switch (box) {
    case CheckBox::Check1:
        return "Check1";
    case CheckBox::Check2:
        return "Check2";
    case CheckBox::Check3:
        return "Check3";
    }
    return "?";
}

}

bool Call::operator==(const Call &other) const
{
    if (operation != other.operation || colour != other.colour || text != other.text
        || numbers.size() != other.numbers.size())
        return false;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (!(std::fabs(numbers[i] - other.numbers[i]) <= 1e-12))
            return false;
    return true;
}

QString describe(const Call &call)
{
    QStringList parts;
    for (double number : call.numbers)
        parts << QString::number(number, 'g', 17);
    if (call.colour)
        parts << colourName(*call.colour);
    if (!call.text.isNull())
        parts << QLatin1Char('"') + call.text + QLatin1Char('"');
    return call.operation + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

char *toString(const Call &call)
{
    return qstrdup(describe(call).toUtf8().constData());
}

// The surface takes single precision, so what it receives is the expected value so rounded.
// Converted one by one: GCC 12 at -O2 folds away a float conversion written inside a
// braced list of doubles.
static QList<double> singles(std::initializer_list<double> values)
{
    QList<double> rounded;
    for (double value : values)
        rounded << double(float(value));
    return rounded;
}

Call line(double x1, double y1, double x2, double y2, std::int16_t paletteIndex)
{
    return {QStringLiteral("Line"), singles({x1, y1, x2, y2}), surface::paletteColour(paletteIndex), QString()};
}

Call foregroundLine(double x1, double y1, double x2, double y2)
{
    return {QStringLiteral("Line"), singles({x1, y1, x2, y2}), std::nullopt, QString()};
}

Call print(double x, double y, const QString &text)
{
    return {QStringLiteral("Print"), singles({x, y}), std::nullopt, text};
}

Call valueRead(CheckBox box)
{
    return {QStringLiteral("Value"), {}, std::nullopt, QString::fromLatin1(checkBoxName(box))};
}

RecordingSurface::RecordingSurface(int clientWidth, int clientHeight)
    : m_clientWidth(clientWidth), m_clientHeight(clientHeight)
{
}

void RecordingSurface::setClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

QList<Call> RecordingSurface::calls(const QList<QString> &operations) const
{
    QList<Call> selected;
    for (const Call &call : m_calls)
        if (operations.contains(call.operation))
            selected << call;
    return selected;
}

QList<Call> RecordingSurface::picture() const
{
    QList<Call> drawn;
    double x = 0;
    double y = 0;
    for (const Call &call : m_calls) {
        if (call.operation == QLatin1String("CurrentX"))
            x = call.numbers[0];
        else if (call.operation == QLatin1String("CurrentY"))
            y = call.numbers[0];
        else if (call.operation == QLatin1String("Print"))
            drawn << print(x, y, call.text);
        else if (call.operation == QLatin1String("Line"))
            drawn << call;
    }
    return drawn;
}

void RecordingSurface::operation(const char *name)
{
    ++m_operationCount;
    if (m_failIn > 0 && --m_failIn == 0)
        throw RuntimeError(name, "injected failure");
}

void RecordingSurface::record(Call call)
{
    m_calls << std::move(call);
}

void RecordingSurface::Scale(float left, float top, float right, float bottom)
{
    operation("Scale");
    record({QStringLiteral("Scale"), {left, top, right, bottom}, std::nullopt, QString()});
    m_scale.set(left, top, right, bottom, m_clientWidth, m_clientHeight);
}

float RecordingSurface::ScaleWidth()
{
    operation("ScaleWidth");
    return float(m_scale.width(m_clientWidth));
}

float RecordingSurface::ScaleHeight()
{
    operation("ScaleHeight");
    return float(m_scale.height(m_clientHeight));
}

void RecordingSurface::AutoRedraw(bool on)
{
    operation("AutoRedraw");
    m_autoRedraw = on;
    record({QStringLiteral("AutoRedraw"), {on ? 1.0 : 0.0}, std::nullopt, QString()});
}

void RecordingSurface::Cls()
{
    operation("Cls");
    record({QStringLiteral("Cls"), {}, std::nullopt, QString()});
}

void RecordingSurface::BackColor(Colour colour)
{
    operation("BackColor");
    m_backColour = colour;
    record({QStringLiteral("BackColor"), {}, colour, QString()});
}

void RecordingSurface::DrawWidth(std::int16_t pixels)
{
    operation("DrawWidth");
    m_drawWidth = pixels;
    record({QStringLiteral("DrawWidth"), {double(pixels)}, std::nullopt, QString()});
}

void RecordingSurface::DrawStyle(std::int16_t style)
{
    operation("DrawStyle");
    m_drawStyle = style;
    record({QStringLiteral("DrawStyle"), {double(style)}, std::nullopt, QString()});
}

void RecordingSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    operation("Line");
    record({QStringLiteral("Line"), {x1, y1, x2, y2}, colour, QString()});
}

void RecordingSurface::FontSize(float points)
{
    operation("FontSize");
    m_fontSize = points;
    record({QStringLiteral("FontSize"), {points}, std::nullopt, QString()});
}

void RecordingSurface::CurrentX(float x)
{
    operation("CurrentX");
    record({QStringLiteral("CurrentX"), {x}, std::nullopt, QString()});
}

void RecordingSurface::CurrentY(float y)
{
    operation("CurrentY");
    record({QStringLiteral("CurrentY"), {y}, std::nullopt, QString()});
}

void RecordingSurface::Print(const std::string &text)
{
    operation("Print");
    record({QStringLiteral("Print"), {}, std::nullopt, QString::fromStdString(text)});
}

void RecordingSurface::Refresh()
{
    operation("Refresh");
    record({QStringLiteral("Refresh"), {}, std::nullopt, QString()});
}

Colour RecordingSurface::PaletteColour(std::int16_t index)
{
    operation("PaletteColour");
    return surface::paletteColour(index);
}

std::int16_t RecordingSurface::Value(CheckBox box)
{
    operation("Value");
    record(valueRead(box));
    return m_values[std::size_t(box)];
}
