/*
 * Checks which texts geometry::numberFromText accepts as whole numbers and that it refuses the
 * others with a RuntimeError whose operation is "Val". In the table an empty optional stands for a
 * refusal.
 */
#include "comparisons.h"

#include "geometry/numberfromtext.h"
#include "surface/runtimeerror.h"

#include <QTest>

#include <optional>

class NumberFromTextTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

void NumberFromTextTest::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("number");

    QTest::addRow("clear") << QByteArray("0") << std::optional<double>(0);
    QTest::addRow("checked") << QByteArray("1") << std::optional<double>(1);
    QTest::addRow("greyed") << QByteArray("2") << std::optional<double>(2);
    QTest::addRow("negative") << QByteArray("-32768") << std::optional<double>(-32768);
    // 2^53 + 1 lies halfway between two doubles, and the tie goes to the even one, 2^53.
    QTest::addRow("past 2^53, to the nearest double") << QByteArray("9007199254740993")
                                                << std::optional<double>(9007199254740992.0);
    QTest::addRow("empty") << QByteArray("") << std::optional<double>();
    QTest::addRow("plus sign") << QByteArray("+1") << std::optional<double>();
    QTest::addRow("leading space") << QByteArray(" 1") << std::optional<double>();
    QTest::addRow("trailing text") << QByteArray("1x") << std::optional<double>();
    // About 1e20, while even an unsigned 64-bit integer ends near 1.8e19.
    QTest::addRow("beyond 64 bits") << QByteArray("99999999999999999999") << std::optional<double>();
}

void NumberFromTextTest::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, number);

    std::optional<double> read;
    try {
        read = geometry::numberFromText(std::string_view(text.constData(), std::size_t(text.size())));
    } catch (const RuntimeError &error) {
        QCOMPARE(QString::fromStdString(error.operation()), QStringLiteral("Val"));
    }
    // Stays empty if the call threw. This must be compared first: past it, a number expected means
    // a number read, so both can be dereferenced.
    QCOMPARE(read.has_value(), number.has_value());
    if (number)
        COMPARE_EXACT(*read, *number);
}

QTEST_APPLESS_MAIN(NumberFromTextTest)
#include "tst_numberfromtext.moc"
