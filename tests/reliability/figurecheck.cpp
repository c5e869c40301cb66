#include "figurecheck.h"
#include "sceneinvariants.h"
#include "surfaceprobe.h"

#include "app/form1.h"
#include "scene/scenestate.h"
#include "surface/runtimeerror.h"
#include "ui/redrawcycle.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace stream {

namespace {

// Comparing after every event would dominate the run; after events that drew, after those
// that must draw, and now and then regardless, catches a picture that went stale too.
constexpr int comparisonInterval = 50;
// The window on screen waits for its repaint, which comes within a frame; a picture that
// went stale there stays stale until the same place is repainted, so it is found later too.
constexpr int screenComparisonInterval = 25;

bool mustDraw(Kind kind)
{
    return kind == Kind::ClickBox || kind == Kind::SpaceOnBox || kind == Kind::ActivateEvent
           || kind == Kind::Reactivate || kind == Kind::Resize;
}

// Paints that Qt makes at once, of whatever in the window waits for one, drawing not yet
// marked as shown included: a repaint, and a press on a box, which repaints the box. A click
// or key on a box paints at once too, but those come far more often, and every comparison
// of the screen waits for the window's next frame; the comparisons now and then cover them.
bool paintsAtOnce(Kind kind)
{
    return kind == Kind::PressBox || kind == Kind::Repaint;
}

QString pixelText(QRgb pixel)
{
    return QStringLiteral("0x%1").arg(pixel, 8, 16, QLatin1Char('0'));
}

std::optional<QString> sizeMismatch(const char *layer, const QImage &shown, const QImage &expected)
{
    if (shown.size() == expected.size())
        return std::nullopt;
    return QStringLiteral("picture: %1 is %2x%3, a full redraw's %4x%5")
        .arg(QLatin1String(layer))
        .arg(shown.width())
        .arg(shown.height())
        .arg(expected.width())
        .arg(expected.height());
}

// Both layers must agree with a full redraw's to the pixel. The persistent layer holds only
// the grid. On the transient one a full redraw draws each side of the triangle twice (once
// alone, once as the first edge of its square), a click once, a drag step two of them twice;
// lines are not smoothed, so a line drawn twice leaves the same pixels as once.
std::optional<QString> layerMismatch(const char *layer, const QImage &shown, const QImage &expected)
{
    if (auto mismatch = sizeMismatch(layer, shown, expected))
        return mismatch;
    qint64 differing = 0;
    QString first;
    const int width = shown.width();
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        if (std::memcmp(a, b, std::size_t(width) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            if (a[x] == b[x])
                continue;
            if (differing++ == 0)
                first = QStringLiteral("(%1, %2): %3 instead of %4").arg(x).arg(y).arg(pixelText(a[x]), pixelText(b[x]));
        }
    }
    if (differing == 0)
        return std::nullopt;
    return QStringLiteral("picture: %1 pixels of %2 differ from a full redraw of the same state, "
                          "the first at %3")
        .arg(differing)
        .arg(QLatin1String(layer))
        .arg(first);
}

}

FigureCheck::FigureCheck(Form1 &form, StandardErrorCapture &reports)
    : m_form(form), m_reports(reports), m_referenceClient(form.font()), m_reference(m_referenceClient)
{
    const FormControls &controls = form.controls();
    m_reference.bindCheckBoxes(controls.Check1, controls.Check2, controls.Check3);
}

void FigureCheck::before(const Event &event)
{
    m_expectedReport.clear();
    m_paintedAtOnce = m_paintedAtOnce || paintsAtOnce(event.kind);
    // A client area of zero width has no world height: the initialiser divides by zero
    // (zero by zero when the height is zero too), and the resize reports that and stops.
    if (event.kind == Kind::Resize && event.size != m_form.size() && event.size.width() == 0)
        m_expectedReport = std::string("pythagoras: Resize: floating point: ")
                           + (event.size.height() == 0 ? "invalid operation" : "division by zero") + "\n";
}

std::optional<QString> FigureCheck::after(const Event &event)
{
    if (auto mismatch = reportMismatch())
        return mismatch;
    if (auto violation = sceneViolation())
        return violation;
    const unsigned transientRevision = SurfaceProbe::transientRevision(m_form.surface());
    const unsigned persistentRevision = SurfaceProbe::persistentRevision(m_form.surface());
    const bool drew = transientRevision != m_transientRevision || persistentRevision != m_persistentRevision;
    m_transientRevision = transientRevision;
    m_persistentRevision = persistentRevision;
    if (!drew && !mustDraw(event.kind) && ++m_eventsSinceComparison < comparisonInterval)
        return std::nullopt;
    m_eventsSinceComparison = 0;
    if (auto mismatch = layersMismatch())
        return mismatch;
    // What a paint of Qt's own showed goes stale with the drawing that follows it: the screen is
    // compared once that drawing is repainted. Comparing right after the paint would let the
    // drawing it showed be marked before anything follows it.
    const bool paintedBefore = drew && m_paintedAtOnce;
    if (!paintedBefore && ++m_comparisonsSinceScreen < screenComparisonInterval)
        return std::nullopt;
    m_comparisonsSinceScreen = 0;
    m_paintedAtOnce = false;
    return screenMismatch();
}

std::optional<QString> FigureCheck::afterStart()
{
    if (auto mismatch = reportMismatch())
        return mismatch;
    if (auto violation = sceneViolation())
        return violation;
    m_transientRevision = SurfaceProbe::transientRevision(m_form.surface());
    m_persistentRevision = SurfaceProbe::persistentRevision(m_form.surface());
    return layersMismatch();
}

std::optional<QString> FigureCheck::reportMismatch()
{
    const std::string reports = m_reports.take();
    if (reports == m_expectedReport)
        return std::nullopt;
    return QStringLiteral("reports: standard error got \"%1\" instead of \"%2\"")
        .arg(QString::fromStdString(reports).trimmed(), QString::fromStdString(m_expectedReport).trimmed());
}

std::optional<QString> FigureCheck::sceneViolation() const
{
    const QSize client = m_form.size();
    if (const std::optional<std::string> violation = ::sceneViolation(m_form.scene(), client.width(), client.height()))
        return QString::fromStdString(*violation);
    return std::nullopt;
}

std::optional<QString> FigureCheck::layersMismatch()
{
    SceneState copy = m_form.scene();
    // The full redraw clears both layers first, so a reference of the right size is reused.
    if (SurfaceProbe::persistentLayer(m_reference).size() != SurfaceProbe::persistentLayer(m_form.surface()).size() || m_form.size().isEmpty())
        m_reference.resize(m_form.size(), m_form.devicePixelRatioF());
    // The form's surface got this scale from the initialiser's last successful run.
    m_reference.Scale(float(copy.WorldLeft), float(copy.WorldTop), float(copy.WorldRight), float(copy.WorldBottom));
    try {
        clearFloatingPointStatus();
        ui::Activate(copy, m_reference);
    } catch (const std::exception &error) {
        return QStringLiteral("picture: a full redraw of the state failed: %1").arg(QString::fromUtf8(error.what()));
    }
    if (auto mismatch = layerMismatch("the persistent layer", SurfaceProbe::persistentLayer(m_form.surface()), SurfaceProbe::persistentLayer(m_reference)))
        return mismatch;
    return layerMismatch("the transient layer", SurfaceProbe::transientLayer(m_form.surface()), SurfaceProbe::transientLayer(m_reference));
}

std::optional<QString> FigureCheck::screenMismatch()
{
    // The window repaints only what changed, within a frame of the screen; once it has,
    // what it shows must be what a repaint of all of it shows.
    if (m_form.size().isEmpty())
        return std::nullopt;
    // The limit is a timer of its own, so that the wait ends even if nothing else comes.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(1000);
    while (SurfaceProbe::repaintPending(m_form.surface()) && limit.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (SurfaceProbe::repaintPending(m_form.surface()))
        return QStringLiteral("picture: the repaint of what changed did not come within a second");
    QApplication::processEvents();
    const QImage shown = m_form.screen()->grabWindow(m_form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = m_form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return layerMismatch("the window on screen", shown, whole);
}

}
