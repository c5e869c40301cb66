#pragma once

#include "app/raster/tilemask.h"

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRegion>

#include <variant>
#include <vector>

class QPainter;

/// The transient layer: the strokes and texts drawn on it since it was last cleared, kept
/// as drawing and replayed onto the screen at its own resolution. A figure of a dozen lines
/// costs nothing to keep; an image under it would cost a clearing and a blend of every pixel
/// it touched, each time the figure changes.
///
/// It also keeps the drawing that the screen was last asked to show, so that a figure
/// cleared and drawn again costs a repaint only where it changed: a dragged vertex moves two
/// sides and their squares, and the third square stays where it was. Measured against
/// repainting both drawings whole, which needs no comparison: the benchmark
/// DragStepRepaintOfDrawnTiles.
class TransientLayer
{
public:
    void clear();
    bool isEmpty() const { return m_items.empty(); }

    void addLine(const QLineF &logical, const QPen &pen);
    /// A text already rendered at the screen's resolution, with its top-left corner there.
    void addText(const QPointF &topLeft, const QImage &picture);

    /// Marks the tiles where the drawing differs from what the screen was last asked to show,
    /// and takes the drawing as shown from now on. Drawing that both hold in the same order
    /// leaves the same pixels, however the rest was cleared and drawn again in between.
    void markChangesSinceShown(TileMask &changed);
    /// The screen is about to show the drawing as it is, all of it repainted.
    void markShown();
    /// Draws the layer's content within a region, in the order it was drawn.
    void draw(QPainter &painter, const QRegion &region) const;
    /// Changes whenever the layer does.
    unsigned revision() const { return m_revision; }

private:
    struct Stroke
    {
        QLineF line;
        QPen pen;
        bool operator==(const Stroke &other) const { return line == other.line && pen == other.pen; }
    };
    struct Text
    {
        QPointF topLeft;
        QImage picture;
        /// The client-area pixels that the picture touches.
        QRect box() const { return QRectF(topLeft, picture.deviceIndependentSize()).toAlignedRect(); }
        // The same rendered picture: texts are rendered once per string and font.
        bool operator==(const Text &other) const
        {
            return topLeft == other.topLeft && picture.cacheKey() == other.picture.cacheKey();
        }
    };
    using Item = std::variant<Stroke, Text>;

    static void mark(const Item &item, TileMask &mask);

    std::vector<Item> m_items;
    std::vector<Item> m_shown;
    unsigned m_revision = 0;
    unsigned m_shownRevision = 0;
};
