#include "app/raster/transientlayer.h"

#include "app/raster/imagestrips.h"
#include "app/raster/strokes.h"

#include <QPainter>

#include <algorithm>

void TransientLayer::clear()
{
    m_items.clear();
    ++m_revision;
}

void TransientLayer::addLine(const QLineF &logical, const QPen &pen)
{
    m_items.emplace_back(Stroke{logical, pen});
    ++m_revision;
}

void TransientLayer::addText(const QPointF &topLeft, const QImage &picture)
{
    m_items.emplace_back(Text{topLeft, picture});
    ++m_revision;
}

void TransientLayer::markChangesSinceShown(TileMask &changed)
{
    // Item by item, in drawing order: a pixel that no differing item touches is painted by
    // the same items in the same order before and after. A drag step draws the same items in
    // the same order each time, so the items it moved are those that differ at their place.
    if (m_revision == m_shownRevision)
        return;
    const std::size_t common = std::min(m_shown.size(), m_items.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(m_shown[i] == m_items[i])) {
            mark(m_shown[i], changed);
            mark(m_items[i], changed);
        }
    }
    for (std::size_t i = common; i < m_shown.size(); ++i)
        mark(m_shown[i], changed);
    for (std::size_t i = common; i < m_items.size(); ++i)
        mark(m_items[i], changed);
    markShown();
}

void TransientLayer::markShown()
{
    m_shown = m_items;
    m_shownRevision = m_revision;
}

void TransientLayer::draw(QPainter &painter, const QRegion &region) const
{
    // Drawn again over pixels that already show it, a smoothed text would darken: nothing
    // is drawn outside the region.
    painter.save();
    painter.setClipRegion(region, Qt::IntersectClip);
    for (const auto &item : m_items) {
        if (const auto *stroke = std::get_if<Stroke>(&item)) {
            const double reach = strokeReach(stroke->pen);
            const QRectF box = QRectF(stroke->line.p1(), stroke->line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
            if (region.intersects(box.toAlignedRect()))
                drawStroke(painter, stroke->line, stroke->pen);
        } else {
            const Text &text = std::get<Text>(item);
            if (region.intersects(text.box()))
                drawImageInStrips(painter, text.topLeft, text.picture, text.picture.rect());
        }
    }
    painter.restore();
}

void TransientLayer::mark(const Item &item, TileMask &mask)
{
    if (const auto *stroke = std::get_if<Stroke>(&item)) {
        mask.addLine(stroke->line, strokeReach(stroke->pen));
    } else {
        const Text &text = std::get<Text>(item);
        mask.addRect(text.box());
    }
}
