#include "surface/rastersurface.h"

#include "surface/lineclipping.h"
#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QColor toQColor(Colour colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

std::optional<double> unitFor(double extent, int pixels)
{
    // Never divide by an empty axis: the invalid-operation flag of 0 / 0 would outlive this
    // call and trip the initialiser's next floating-point status test.
    if (pixels <= 0)
        return std::nullopt;
    const double unit = extent / pixels;
    if (std::isfinite(unit) && unit != 0)
        return unit;
    return std::nullopt;
}

}

RasterSurface::RasterSurface(QWidget &client) : m_client(client), m_font(client.font()) {}

void RasterSurface::bindCheckBoxes(const QCheckBox *check1, const QCheckBox *check2,
                                   const QCheckBox *check3)
{
    m_checkBoxes = {check1, check2, check3};
}

void RasterSurface::resize(const QSize &logicalSize, qreal devicePixelRatio)
{
    endPainting();
    const QImage oldPersistent = m_persistent;
    const QImage oldTransient = m_transient;
    m_size = logicalSize;
    m_devicePixelRatio = devicePixelRatio;
    const QSize deviceSize = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    if (deviceSize.isEmpty()) {
        m_persistent = QImage();
        m_transient = QImage();
        m_transientDrawn.clear();
        return;
    }
    m_persistent = QImage(deviceSize, QImage::Format_RGB32);
    m_transient = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    // Point sizes of the area texts follow the screen the window is on.
    for (QImage *layer : {&m_persistent, &m_transient}) {
        layer->setDevicePixelRatio(devicePixelRatio);
        layer->setDotsPerMeterX(qRound(m_client.logicalDpiX() / 0.0254));
        layer->setDotsPerMeterY(qRound(m_client.logicalDpiY() / 0.0254));
    }
    m_persistent.fill(toQColor(m_backColour));
    m_transient.fill(Qt::transparent);
    const auto copyOld = [](QImage &layer, const QImage &old) {
        if (old.isNull())
            return;
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), old);
    };
    copyOld(m_persistent, oldPersistent);
    copyOld(m_transient, oldTransient);
    const QRect bounds(QPoint(0, 0), logicalSize);
    for (QRect &drawn : m_transientDrawn)
        drawn &= bounds;
}

void RasterSurface::paint(QPainter &painter, const QRegion &region)
{
    endPainting();
    for (const QRect &rect : region) {
        if (m_persistent.isNull()) {
            painter.fillRect(rect, toQColor(m_backColour));
            continue;
        }
        const QRectF source(QPointF(rect.topLeft()) * m_devicePixelRatio,
                            QSizeF(rect.size()) * m_devicePixelRatio);
        painter.drawImage(QRectF(rect), m_persistent, source);
        if (transientDrawnIntersects(rect))
            painter.drawImage(QRectF(rect), m_transient, source);
    }
}

QPointF RasterSurface::toWorld(const QPointF &logical) const
{
    return QPointF(float(m_scaleLeft + logical.x() * m_unitWidth),
                   float(m_scaleTop + logical.y() * m_unitHeight));
}

QPointF RasterSurface::worldToLogical(double x, double y) const
{
    return QPointF((x - m_scaleLeft) / m_unitWidth, (y - m_scaleTop) / m_unitHeight);
}

const QImage &RasterSurface::persistentLayer()
{
    endPainting();
    return m_persistent;
}

const QImage &RasterSurface::transientLayer()
{
    endPainting();
    return m_transient;
}

void RasterSurface::Scale(float left, float top, float right, float bottom)
{
    m_scaleLeft = left;
    m_scaleTop = top;
    // When either axis cannot give a unit (an empty axis, or a client area of zero extent)
    // both keep the previous ones: one new unit beside an old one would make the next
    // resize read the client area's shape wrongly, and the grid cells would not be square.
    const std::optional<double> unitWidth = unitFor(double(right) - left, m_size.width());
    const std::optional<double> unitHeight = unitFor(double(bottom) - top, m_size.height());
    if (unitWidth && unitHeight) {
        m_unitWidth = *unitWidth;
        m_unitHeight = *unitHeight;
    }
}

float RasterSurface::ScaleWidth()
{
    return float(m_size.width() * m_unitWidth);
}

float RasterSurface::ScaleHeight()
{
    return float(m_size.height() * m_unitHeight);
}

void RasterSurface::AutoRedraw(bool on)
{
    m_autoRedraw = on;
}

void RasterSurface::Cls()
{
    if (m_autoRedraw) {
        clearLayers();
        return;
    }
    if (m_transientDrawn.empty())
        return;
    if (QPainter *painter = drawingPainter("Cls")) {
        // Writing transparent pixels is a plain fill; clearing them through the Clear mode
        // blends span by span and costs many times as much.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &drawn : m_transientDrawn)
            painter->fillRect(drawn, Qt::transparent);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    for (const QRect &drawn : m_transientDrawn)
        m_client.update(drawn);
    m_transientDrawn.clear();
}

void RasterSurface::BackColor(Colour colour)
{
    m_backColour = colour;
    clearLayers();
}

void RasterSurface::DrawWidth(std::int16_t pixels)
{
    if (pixels < 1)
        throw RuntimeError("DrawWidth", "a pen must be at least 1 pixel wide");
    m_drawWidth = pixels;
}

void RasterSurface::DrawStyle(std::int16_t style)
{
    if (style < 0 || style > 6)
        throw RuntimeError("DrawStyle", "style " + std::to_string(style) + " is not 0 to 6");
    m_drawStyle = style;
}

void RasterSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    QPainter *painter = drawingPainter("Line");
    if (!painter)
        return;
    const double penWidth = m_drawWidth;
    const QRectF visible = QRectF(QPointF(0, 0), QSizeF(m_size)).adjusted(-penWidth, -penWidth, penWidth, penWidth);
    const std::optional<QLineF> clipped =
        clipLine(QLineF(worldToLogical(x1, y1), worldToLogical(x2, y2)), visible);
    if (!clipped)
        return;

    // A one-pixel dotted line stays dotted; a wider pen draws solid. Lines are not smoothed,
    // so that drawing a stroke again over itself, as the squares do over the sides, leaves the
    // same pixels.
    const bool dotted = m_drawStyle == DrawStyleDotted && m_drawWidth == 1;
    QPen pen(toQColor(colour.value_or(m_foreColour)), penWidth, dotted ? Qt::DotLine : Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawLine(*clipped);

    markLineDrawn(*clipped, penWidth);
}

void RasterSurface::FontSize(float points)
{
    if (!(points > 0) || !std::isfinite(points))
        throw RuntimeError("FontSize", "a font size must be positive");
    m_font.setPointSizeF(points);
}

void RasterSurface::CurrentX(float x)
{
    m_currentX = x;
}

void RasterSurface::CurrentY(float y)
{
    m_currentY = y;
}

void RasterSurface::Print(const std::string &text)
{
    QPainter *painter = drawingPainter("Print");
    if (!painter)
        return;
    const QString qtext = QString::fromStdString(text);
    const QFontMetricsF metrics(m_font, &m_persistent);
    const QPointF topLeft = worldToLogical(m_currentX, m_currentY);
    const QRectF box(topLeft, QSizeF(metrics.horizontalAdvance(qtext), metrics.height()));
    if (!box.intersects(QRectF(QPointF(0, 0), QSizeF(m_size))))
        return;
    painter->setFont(m_font);
    painter->setPen(toQColor(m_foreColour));
    painter->drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), qtext);
    markDrawn(box.adjusted(-2, -2, 2, 2));
}

void RasterSurface::Refresh()
{
    endPainting();
    m_client.repaint();
}

Colour RasterSurface::PaletteColour(std::int16_t index)
{
    return paletteColour(index);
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

QPainter *RasterSurface::drawingPainter(const char *operation)
{
    QImage &layer = m_autoRedraw ? m_persistent : m_transient;
    QPainter &painter = m_autoRedraw ? m_persistentPainter : m_transientPainter;
    if (layer.isNull())
        return nullptr;
    if (!painter.isActive() && !painter.begin(&layer))
        throw RuntimeError(operation, "cannot paint on the layer");
    return &painter;
}

void RasterSurface::endPainting()
{
    if (m_persistentPainter.isActive())
        m_persistentPainter.end();
    if (m_transientPainter.isActive())
        m_transientPainter.end();
}

void RasterSurface::clearLayers()
{
    endPainting();
    if (!m_persistent.isNull()) {
        m_persistent.fill(toQColor(m_backColour));
        m_transient.fill(Qt::transparent);
    }
    m_transientDrawn.clear();
    m_client.update();
}

void RasterSurface::markDrawn(const QRectF &logical)
{
    const QRect rect = logical.toAlignedRect() & QRect(QPoint(0, 0), m_size);
    if (!m_autoRedraw)
        m_transientDrawn.push_back(rect);
    m_client.update(rect);
}

void RasterSurface::markLineDrawn(const QLineF &line, double penWidth)
{
    // The box of a slanting line is mostly empty, and every pixel in it is cleared and
    // composited again on the next step. Boxes of pieces of the line keep that work nearer
    // the stroke; at most four, since every box is one more rectangle for each repaint.
    const double length = line.length();
    const double spread = std::abs(line.dx()) * std::abs(line.dy());
    const int pieces = length > 0 ? std::clamp(int(std::ceil(spread / ((penWidth + 2) * length))), 1, 4) : 1;
    const double margin = penWidth / 2 + 1;
    for (int i = 0; i < pieces; ++i) {
        const QPointF from = line.pointAt(double(i) / pieces);
        const QPointF to = line.pointAt(double(i + 1) / pieces);
        markDrawn(QRectF(from, to).normalized().adjusted(-margin, -margin, margin, margin));
    }
}

bool RasterSurface::transientDrawnIntersects(const QRect &rect) const
{
    return std::any_of(m_transientDrawn.begin(), m_transientDrawn.end(),
                       [&](const QRect &drawn) { return drawn.intersects(rect); });
}
