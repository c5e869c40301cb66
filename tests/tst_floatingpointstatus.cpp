#include "surface/runtimeerror.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

class FloatingPointStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void guardedResults_data();
    void guardedResults();
    void flagsComeFirst();
};

void FloatingPointStatusTest::guardedResults_data()
{
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("error");
    // An infinity is named by the caller, who knows the operation that made it.

    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::addRow("finite") << 22.314 << QString();
    QTest::addRow("largest finite") << std::numeric_limits<double>::max() << QString();
    QTest::addRow("zero") << 0.0 << QString();
    // Quiet NaNs and infinities pass through arithmetic without raising a flag, as every
    // fault does where there are no flags: the value itself must stop the handler.
    QTest::addRow("not a number") << std::nan("") << "floating point: invalid operation";
    QTest::addRow("infinity") << infinity << "floating point: the fault named";
    QTest::addRow("negative infinity") << -infinity << "floating point: the fault named";
}

void FloatingPointStatusTest::guardedResults()
{
    QFETCH(double, result);
    QFETCH(QString, error);

    clearFloatingPointStatus();
    std::optional<QString> thrown;
    try {
        testFloatingPointStatus({1.0, {result, "the fault named"}});
    } catch (const RuntimeError &fault) {
        thrown = QString::fromStdString(fault.what());
    }
    QCOMPARE(thrown.value_or(QString()), error);
}

void FloatingPointStatusTest::flagsComeFirst()
{
    clearFloatingPointStatus();
    volatile double zero = 0;
    const volatile double quotient = 1 / zero;
    try {
        testFloatingPointStatus({quotient});
        QFAIL("a division by zero passed the test");
    } catch (const RuntimeError &fault) {
        // The flag names the fault more precisely than the value can.
        QCOMPARE(QString::fromStdString(fault.what()), QStringLiteral("floating point: division by zero"));
    }
    // The test cleared the flags it reported.
    testFloatingPointStatus({});
}

QTEST_APPLESS_MAIN(FloatingPointStatusTest)
#include "tst_floatingpointstatus.moc"
