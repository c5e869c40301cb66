#pragma once

#include <QByteArray>
#include <QTest>

// QCOMPARE on doubles is fuzzy; these values sit one unit in the last place from their neighbours.
#define COMPARE_EXACT(actual, expected) \
    QCOMPARE(QByteArray::number(double(actual), 'g', 17), QByteArray::number(double(expected), 'g', 17))
