#pragma once

#include "fakesurface.h"

#include <QList>
#include <QString>

#include <optional>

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

/// The fake surface with its calls kept in order as the tests compare them: everything but
/// the queries, of which only the check boxes' reads are kept.
class RecordingSurface final : public FakeSurface
{
public:
    explicit RecordingSurface(int clientWidth = 847, int clientHeight = 630);

    const QList<Call> &calls() const { return m_calls; }
    /// Only the calls of the named operations, in order.
    QList<Call> calls(const QList<QString> &operations) const;
    /// Lines and texts in the order drawn, with Print folded with its position.
    QList<Call> picture() const;
    void clearCalls() { m_calls.clear(); }

private:
    void record(const SurfaceCall &call) override;

    QList<Call> m_calls;
};
