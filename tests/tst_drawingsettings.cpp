/*
 * Checks the range limits of the three drawing settings that can refuse a value. Rows name a
 * setting and give its value as a double, which set() narrows to the setter's own type. Refused
 * values must raise a RuntimeError and leave all three settings as figureSettings() made them,
 * while values at the limits must be stored unchanged.
 */
#include "surface/drawingsettings.h"
#include "surface/runtimeerror.h"

#include <QTest>

#include <cstdint>
#include <limits>

namespace {

// The settings as the figure leaves them after a redraw, so that a refused value shows
// whether it replaced one that was set, not only the start-up value.
surface::DrawingSettings figureSettings()
{
    surface::DrawingSettings settings;
    settings.setDrawWidth(10);
    settings.setDrawStyle(DrawStyleDotted);
    settings.setFontSize(40);
    return settings;
}

// Sets one of the checked settings by its operation's name.
void set(surface::DrawingSettings &settings, const QString &operation, double value)
{
    // The casts fit the rows' data: a value for DrawWidth or DrawStyle must be within the 16-bit
    // range, because converting a larger double is undefined. Infinity and NaN pass through the
    // float cast unchanged. Any name other than the first two sets the font size.
    if (operation == QLatin1String("DrawWidth"))
        settings.setDrawWidth(std::int16_t(value));
    else if (operation == QLatin1String("DrawStyle"))
        settings.setDrawStyle(std::int16_t(value));
    else
        settings.setFontSize(float(value));
}

}

class DrawingSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void refusesValuesOutOfRange_data();
    void refusesValuesOutOfRange();
    void takesValuesAtTheEdgesOfTheRange_data();
    void takesValuesAtTheEdgesOfTheRange();
};

void DrawingSettingsTest::refusesValuesOutOfRange_data()
{
    // Rows can stream plain literals into these columns, because Qt Test stores a const char * as
    // a QString.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");

    QTest::addRow("a pen of no width") << "DrawWidth" << 0.0 << "DrawWidth: a pen must be at least 1 pixel wide";
    // The lowest 16-bit value, so the whole negative side is covered.
    QTest::addRow("a pen of negative width") << "DrawWidth" << -32768.0
                                             << "DrawWidth: a pen must be at least 1 pixel wide";
    QTest::addRow("style below 0") << "DrawStyle" << -1.0 << "DrawStyle: style -1 is not 0 to 6";
    QTest::addRow("style above 6") << "DrawStyle" << 7.0 << "DrawStyle: style 7 is not 0 to 6";
    QTest::addRow("text of no size") << "FontSize" << 0.0 << "FontSize: a font size must be positive";
    QTest::addRow("text of negative size") << "FontSize" << -8.0 << "FontSize: a font size must be positive";
    // Infinity is greater than 0, so a test for the sign alone would take it.
    QTest::addRow("text of infinite size") << "FontSize" << std::numeric_limits<double>::infinity()
                                           << "FontSize: a font size must be positive";
    // Every ordered comparison with NaN is false, so a check that refuses sizes <= 0 would let it
    // through.
    QTest::addRow("text of a size that is not a number") << "FontSize" << std::numeric_limits<double>::quiet_NaN()
                                                         << "FontSize: a font size must be positive";
}

// The runtime's error for the setting, with the reason that the event boundary reports, and
// the setting as it was.
void DrawingSettingsTest::refusesValuesOutOfRange()
{
    QFETCH(QString, operation);
    QFETCH(double, value);
    QFETCH(QString, message);

    surface::DrawingSettings settings = figureSettings();
    try {
        set(settings, operation, value);
        QFAIL("the value was taken");
    } catch (const RuntimeError &error) {
        QCOMPARE(QString::fromStdString(error.operation()), operation);
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // All three are compared, so a refusal that disturbed one of the other settings would fail as
    // well.
    QCOMPARE(settings.drawWidth(), std::int16_t(10));
    QCOMPARE(settings.drawStyle(), DrawStyleDotted);
    QCOMPARE(settings.fontSize(), 40.0f);
}

void DrawingSettingsTest::takesValuesAtTheEdgesOfTheRange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("value");

    QTest::addRow("a one-pixel pen") << "DrawWidth" << 1.0;
    // The largest 16-bit value: the pen has a lower limit but none of its own above.
    QTest::addRow("the widest pen") << "DrawWidth" << 32767.0;
    QTest::addRow("style 0") << "DrawStyle" << 0.0;
    QTest::addRow("style 6") << "DrawStyle" << 6.0;
    // The smallest float above 0. A double holds it exactly, so it survives the trip through the
    // column and back.
    QTest::addRow("the smallest text") << "FontSize" << double(std::numeric_limits<float>::denorm_min());
    QTest::addRow("the largest text") << "FontSize" << double(std::numeric_limits<float>::max());
}

// The final comparison is made on text, because QCOMPARE on two doubles allows a small relative
// difference. Seventeen significant digits are enough to tell any two different doubles apart.
void DrawingSettingsTest::takesValuesAtTheEdgesOfTheRange()
{
    QFETCH(QString, operation);
    QFETCH(double, value);

    surface::DrawingSettings settings = figureSettings();
    set(settings, operation, value);
    // The branches mix integers with a float, so the result passes through float. The widths and
    // styles used here, up to 32767, fit in one exactly.
    const double taken = operation == QLatin1String("DrawWidth")   ? settings.drawWidth()
                         : operation == QLatin1String("DrawStyle") ? settings.drawStyle()
                                                                   : settings.fontSize();
    // Exact: a setting is stored as given.
    QCOMPARE(QByteArray::number(taken, 'g', 17), QByteArray::number(value, 'g', 17));
}

QTEST_APPLESS_MAIN(DrawingSettingsTest)
#include "tst_drawingsettings.moc"
