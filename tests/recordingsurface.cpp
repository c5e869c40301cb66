#include "recordingsurface.h"

#include "surface/palette.h"
#include "ui/formdesign.h"

#include <QByteArray>

#include <cmath>

namespace {

QString colourName(Colour colour)
{
    for (std::int16_t index = 0; index < 16; ++index)
        if (surface::paletteColour(index) == colour)
            return QStringLiteral("palette %1").arg(index);
    return QString::fromStdString(colourText(colour));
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
    return {QStringLiteral("Value"), {}, std::nullopt, QString::fromLatin1(ui::checkBoxName(box))};
}

RecordingSurface::RecordingSurface(int clientWidth, int clientHeight) : FakeSurface(clientWidth, clientHeight) {}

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

void RecordingSurface::record(const SurfaceCall &call)
{
    // What a size or a colour was asked for shows in what is drawn with it; which check boxes
    // were read shows nowhere else.
    if (call.operation == Operation::ScaleWidth || call.operation == Operation::ScaleHeight
        || call.operation == Operation::PaletteColour)
        return;
    // A null text for the operations that take none, so that a failure prints no quotes for them.
    const bool hasText = call.operation == Operation::Print || call.operation == Operation::Value;
    m_calls << Call{QString::fromLatin1(operationName(call.operation)),
                    QList<double>(call.numbers.begin(), call.numbers.end()), call.colour,
                    hasText ? QString::fromUtf8(call.text.data(), qsizetype(call.text.size())) : QString()};
}
