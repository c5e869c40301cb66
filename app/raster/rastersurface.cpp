#include "app/raster/rastersurface.h"

#include "surface/lineclipping.h"
#include "surface/palette.h"
#include "app/raster/qtcolour.h"
#include "surface/runtimeerror.h"
#include "app/raster/strokes.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

RasterSurface::RasterSurface(QWidget &client) : m_client(client), m_font(client.font())
{
    m_frameWait.setSingleShot(true);
    m_frameWait.setTimerType(Qt::PreciseTimer);
    m_frameWait.callOnTimeout(&client, [this] { repaintChanged(); });
}

void RasterSurface::bindCheckBoxes(const QCheckBox *check1, const QCheckBox *check2,
                                   const QCheckBox *check3)
{
    m_checkBoxes = {check1, check2, check3};
}

void RasterSurface::resize(const QSize &logicalSize, qreal devicePixelRatio)
{
    // The window's first resize event repeats the size it was built with.
    if (logicalSize == m_size && devicePixelRatio == m_devicePixelRatio)
        return;
    if (devicePixelRatio != m_devicePixelRatio)
        m_textPictures.clear();
    m_size = logicalSize;
    m_devicePixelRatio = devicePixelRatio;
    // Qt repaints a resized window whole.
    m_transient.markShown();
    m_changed.resize(logicalSize);
    // Point sizes of the area texts follow the screen the window is on. The layer is blank
    // until the Resize handler, which follows every resize, draws the grid afresh.
    m_persistent.resize((QSizeF(logicalSize) * devicePixelRatio).toSize(), devicePixelRatio,
                        qRound(m_client.logicalDpiX() / 0.0254), qRound(m_client.logicalDpiY() / 0.0254),
                        toQColor(m_settings.backColour()));
    m_persistent.markShown();
    m_persistentCleared = false;
}

void RasterSurface::paint(QPainter &painter, const QRegion &region)
{
    m_persistent.endPainting();
    // Qt paints by itself too, a box's press repainting the window at once, an expose: the
    // drawing it is about to show is marked as shown first, so that what changed since the
    // last marking, here or elsewhere in the window, is repainted when it next changes.
    if (m_changesQueued)
        markChanges();
    if (m_persistent.isNull()) {
        for (const QRect &rect : region)
            painter.fillRect(rect, toQColor(m_settings.backColour()));
        return;
    }
    m_persistent.paint(painter, region);
    m_transient.draw(painter, region);
}

QPointF RasterSurface::logicalToWorld(const QPointF &logical) const
{
    // Through volatile: GCC 12 at -O2 vectorises the two coordinates together and drops
    // their conversions to float, in a float variable as inside an expression of doubles.
    const volatile float x = float(m_scale.toUserX(logical.x()));
    const volatile float y = float(m_scale.toUserY(logical.y()));
    return QPointF(x, y);
}

QPointF RasterSurface::worldToLogical(double x, double y) const
{
    return QPointF(m_scale.toPixelX(x), m_scale.toPixelY(y));
}

void RasterSurface::Cls()
{
    if (m_settings.autoRedraw()) {
        clearLayers();
        return;
    }
    if (m_transient.isEmpty())
        return;
    m_transient.clear();
    scheduleRepaint();
}

void RasterSurface::BackColor(Colour colour)
{
    m_settings.setBackColour(colour);
    clearLayers();
}

void RasterSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    if (m_size.isEmpty())
        return;
    const double penWidth = m_settings.drawWidth();
    const surface::Bounds visible{-penWidth, -penWidth, m_size.width() + penWidth, m_size.height() + penWidth};
    const QPointF start = worldToLogical(x1, y1);
    const QPointF end = worldToLogical(x2, y2);
    const std::optional<surface::Segment> inside = surface::clipLine({start.x(), start.y(), end.x(), end.y()}, visible);
    if (!inside)
        return;
    const QLineF clipped(inside->x1, inside->y1, inside->x2, inside->y2);

    // A one-pixel dotted line stays dotted; a wider pen draws solid. Lines are not smoothed,
    // so that drawing a stroke again over itself, as the squares do over the sides, leaves the
    // same pixels.
    const bool dotted = m_settings.drawStyle() == DrawStyleDotted && m_settings.drawWidth() == 1;
    const QPen pen(toQColor(colour.value_or(m_settings.foreColour())), penWidth, dotted ? Qt::DotLine : Qt::SolidLine,
                   Qt::RoundCap, Qt::RoundJoin);
    if (m_settings.autoRedraw()) {
        if (const std::optional<DottedLine> gridLine = dottedLine(clipped, pen, m_devicePixelRatio))
            m_persistent.addDottedLine(*gridLine);
        else if (QPainter *painter = m_persistent.painter("Line"))
            drawStroke(*painter, clipped, pen);
        if (!m_persistentCleared)
            m_changed.addLine(clipped, strokeReach(pen));
    } else {
        m_transient.addLine(clipped, pen);
    }
    scheduleRepaint();
}

void RasterSurface::FontSize(float points)
{
    SettingsSurface::FontSize(points);
    if (points != m_font.pointSizeF()) {
        m_font.setPointSizeF(points);
        m_textPictures.clear();
    }
}

void RasterSurface::Print(const std::string &text)
{
    if (m_size.isEmpty())
        return;
    const QImage &picture = textPicture(QString::fromStdString(text));
    // On the device pixel grid, so that the picture is copied rather than resampled.
    const QPointF topLeft = QPointF((worldToLogical(m_settings.currentX(), m_settings.currentY()) * m_devicePixelRatio).toPoint())
                            / m_devicePixelRatio;
    const QRectF box(topLeft, picture.deviceIndependentSize());
    if (!box.intersects(QRectF(QPointF(0, 0), QSizeF(m_size))))
        return;
    if (m_settings.autoRedraw()) {
        if (QPainter *painter = m_persistent.painter("Print"))
            painter->drawImage(topLeft, picture);
        if (!m_persistentCleared)
            m_changed.addRect(box.toAlignedRect());
    } else {
        m_transient.addText(topLeft, picture);
    }
    scheduleRepaint();
}

void RasterSurface::Refresh()
{
    m_persistent.endPainting();
    m_changed.clear();
    m_persistent.markShown();
    m_persistentCleared = false;
    m_transient.markShown();
    m_client.repaint();
}

std::int16_t RasterSurface::Value(CheckBox box)
{
    const QCheckBox *checkBox = m_checkBoxes[std::size_t(box)];
    if (!checkBox)
        throw RuntimeError("Value", "no check box is bound");
    // Qt orders the greyed state before the checked one; the figure's numbering is 0, 1, 2.
    switch (checkBox->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    throw RuntimeError("Value", "unknown check state");
}


void RasterSurface::clearLayers()
{
    m_persistent.fill(toQColor(m_settings.backColour()));
    m_transient.clear();
    // What to repaint is known once the handler has drawn again: every activation clears the
    // layers and draws the same grid and figure, which leaves the screen as it was.
    m_persistentCleared = true;
    scheduleRepaint();
}

void RasterSurface::scheduleRepaint()
{
    if (m_changesQueued)
        return;
    m_changesQueued = true;
    QMetaObject::invokeMethod(&m_client, [this] { markChanges(); }, Qt::QueuedConnection);
}

void RasterSurface::markChanges()
{
    m_changesQueued = false;
    if (std::exchange(m_persistentCleared, false) && !m_persistent.isAsShown()) {
        m_persistent.markShown();
        m_transient.markShown();
        m_changed.clear();
        m_client.update();
        return;
    }
    m_persistent.markShown();
    m_transient.markChangesSinceShown(m_changed);
    if (m_changed.isEmpty() || m_frameWait.isActive())
        return;
    // A screen shows a frame per refresh, and a fast mouse moves several times in one:
    // drawing within a frame of the last repaint waits for the rest of that frame, to be
    // repainted with whatever else came by then.
    const QScreen *screen = m_client.screen();
    const qreal refreshRate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    const std::chrono::nanoseconds frame(qint64(1e9 / refreshRate));
    const std::chrono::nanoseconds since(m_sinceRepaint.isValid() ? m_sinceRepaint.nsecsElapsed() : frame.count());
    if (since < frame) {
        m_frameWait.start(std::chrono::ceil<std::chrono::milliseconds>(frame - since));
        return;
    }
    repaintChanged();
}

void RasterSurface::repaintChanged()
{
    if (m_changed.isEmpty())
        return;
    m_client.update(m_changed.region());
    m_changed.clear();
    m_sinceRepaint.start();
}

const QImage &RasterSurface::textPicture(const QString &text)
{
    const auto cached = m_textPictures.constFind(text);
    if (cached != m_textPictures.constEnd())
        return *cached;
    // Areas of a dragged triangle are many; a few dozen pictures cover any lesson.
    if (m_textPictures.size() >= 64)
        m_textPictures.clear();
    const QFontMetricsF metrics = m_persistent.fontMetrics(m_font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    QImage picture((size * m_devicePixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(m_devicePixelRatio);
    picture.setDotsPerMeterX(m_persistent.dotsPerMeterX());
    picture.setDotsPerMeterY(m_persistent.dotsPerMeterY());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_settings.foreColour()));
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.end();
    return *m_textPictures.insert(text, picture);
}
