#include "surface/transientlayer.h"

#include "surface/imagestrips.h"
#include "surface/strokes.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// Keeps the comparison table of the changes since the last repaint within a few kilobytes.
constexpr std::size_t MaxComparedPairs = 4096;

}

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
    // The longest common subsequence of the two drawings: a pixel that no other item
    // touches is painted by the same items in the same order before and after. A figure
    // is a few dozen items, so the table is small; drawing piled up without clearing is
    // marked whole rather than compared.
    if (m_revision == m_shownRevision)
        return;
    const std::size_t shownCount = m_shown.size();
    const std::size_t itemCount = m_items.size();
    if (shownCount * itemCount > MaxComparedPairs) {
        for (const Item &item : m_shown)
            mark(item, changed);
        for (const Item &item : m_items)
            mark(item, changed);
        markShown();
        return;
    }
    const std::size_t stride = itemCount + 1;
    std::vector<std::uint16_t> common((shownCount + 1) * stride, 0);
    for (std::size_t i = shownCount; i-- > 0;)
        for (std::size_t j = itemCount; j-- > 0;)
            common[i * stride + j] = m_shown[i] == m_items[j]
                                         ? std::uint16_t(common[(i + 1) * stride + j + 1] + 1)
                                         : std::max(common[(i + 1) * stride + j], common[i * stride + j + 1]);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < shownCount && j < itemCount) {
        if (m_shown[i] == m_items[j]) {
            ++i;
            ++j;
        } else if (common[(i + 1) * stride + j] >= common[i * stride + j + 1]) {
            mark(m_shown[i++], changed);
        } else {
            mark(m_items[j++], changed);
        }
    }
    for (; i < shownCount; ++i)
        mark(m_shown[i], changed);
    for (; j < itemCount; ++j)
        mark(m_items[j], changed);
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
