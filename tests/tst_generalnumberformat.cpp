/*
 * Pins down the text geometry::formatGeneral makes of a double: at most 15 significant digits, no
 * trailing zeros after the point, no exponent however large or small the value, and a point as
 * separator whatever the C locale. The table covers the digits; a separate test switches the
 * process's locale and has to restore it.
 */
#include "geometry/generalnumberformat.h"

#include <QTest>

#include <clocale>
#include <limits>
#include <string>

class GeneralNumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void formatsAlikeUnderADecimalCommaLocale();
};

void GeneralNumberFormatTest::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::addRow("area one unit in the last place above 74") << 74.00000000000001 << "74";
    QTest::addRow("area just below 74") << 73.99999999999999 << "74";
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("negative zero") << -0.0 << "0";
    QTest::addRow("ten") << 10.0 << "10";
    QTest::addRow("a hundred") << 100.0 << "100";
    QTest::addRow("two and a half") << 2.5 << "2.5";
    QTest::addRow("a tenth, not 0.1000000000000000055") << 0.1 << "0.1";
    QTest::addRow("below one") << 0.0625 << "0.0625";
    QTest::addRow("tiny, no exponent") << 1.5e-20 << "0.000000000000000000015";
    QTest::addRow("negative") << -12.75 << "-12.75";
    QTest::addRow("fifteen digits kept") << 123456789012345.0 << "123456789012345";
    // The 15 digits kept are 123456789012346, rounded up from ...3456; a zero then fills the place
    // of the sixteenth, so the magnitude stays.
    QTest::addRow("sixteenth digit rounded") << 1234567890123456.0 << "1234567890123460";
    QTest::addRow("eighteen digits, no exponent") << 123456789012345678.0 << "123456789012346000";
    QTest::addRow("rounding carries into a new digit") << 999999999999999.9 << "1000000000000000";
    QTest::addRow("third, cut at 15 digits") << 1.0 / 3 << "0.333333333333333";
    QTest::addRow("largest area of float coordinates") << 1e77 << "1" + QString(77, QLatin1Char('0'));
    QTest::addRow("infinity is not a number text") << std::numeric_limits<double>::infinity() << "inf";
}

void GeneralNumberFormatTest::formats()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(geometry::formatGeneral(value)), text);
}

void GeneralNumberFormatTest::formatsAlikeUnderADecimalCommaLocale()
{
    // CTest makes this locale for the test and points LOCPATH at it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the German locale is missing: run the test through CTest");
    const std::string twoAndAHalf = geometry::formatGeneral(2.5);
    const std::string area = geometry::formatGeneral(74.00000000000001);
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the German locale set. The name was copied into a string because a later setlocale call may
    // overwrite the buffer it came from.
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(QString::fromStdString(twoAndAHalf), QStringLiteral("2.5"));
    QCOMPARE(QString::fromStdString(area), QStringLiteral("74"));
}

QTEST_APPLESS_MAIN(GeneralNumberFormatTest)
#include "tst_generalnumberformat.moc"
