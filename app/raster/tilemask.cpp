/*
 * Marks tiles in a row-major byte array and turns the marked ones into a QRegion. Rectangles and
 * lines are both broken into one run of columns per tile row, and addRun clips and stores each
 * run. The first and last marked rows are kept beside the array, so that clearing and reading
 * visit just the rows between them. resize has to come first: until then there are no rows and
 * additions mark nothing.
 */
#include "app/raster/tilemask.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down, not towards zero: -1 gives tile -1, which the callers clip away, where a plain cast
// would give tile 0 and mark it for drawing outside the area.
int tileIndex(double logical)
{
    return int(std::floor(logical / TileMask::TileSize));
}

}

void TileMask::resize(const QSize &logicalSize)
{
    m_size = logicalSize;
    // Rounded up, so a partial tile at the edge counts: a width of 847 gives 53 columns, the last
    // 15 pixels wide. A negative size counts as zero.
    m_columns = (std::max(0, logicalSize.width()) + TileSize - 1) / TileSize;
    m_rows = (std::max(0, logicalSize.height()) + TileSize - 1) / TileSize;
    m_tiles.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
    m_firstRow = 0;
    m_lastRow = -1;
}

void TileMask::clear()
{
    if (isEmpty())
        return;
    // Rows outside this range are zero already, since addRun widens the range whenever it sets a
    // tile.
    std::fill(m_tiles.begin() + std::ptrdiff_t(m_firstRow) * m_columns,
              m_tiles.begin() + std::ptrdiff_t(m_lastRow + 1) * m_columns, std::uint8_t(0));
    m_firstRow = 0;
    m_lastRow = -1;
}

void TileMask::addRun(int row, int firstColumn, int lastColumn)
{
    if (row < 0 || row >= m_rows)
        return;
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columns - 1);
    // A run wholly to the left or right of the area ends up reversed by the clipping and must not
    // widen the row range.
    if (firstColumn > lastColumn)
        return;
    std::uint8_t *tiles = m_tiles.data() + std::ptrdiff_t(row) * m_columns;
    std::fill(tiles + firstColumn, tiles + lastColumn + 1, std::uint8_t(1));
    if (isEmpty()) {
        m_firstRow = m_lastRow = row;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
    }
}

void TileMask::addRect(const QRect &logical)
{
    if (logical.isEmpty())
        return;
    // QRect's bottom and right are the last pixels inside it: a rectangle at 0 of height 16 has
    // bottom 15 and stays in row 0.
    const int lastRow = std::min(tileIndex(logical.bottom()), m_rows - 1);
    for (int row = std::max(tileIndex(logical.top()), 0); row <= lastRow; ++row)
        addRun(row, tileIndex(logical.left()), tileIndex(logical.right()));
}

void TileMask::addLine(const QLineF &logical, double halfWidth)
{
    const double top = std::min(logical.y1(), logical.y2()) - halfWidth;
    const double bottom = std::max(logical.y1(), logical.y2()) + halfWidth;
    const int lastRow = std::min(tileIndex(bottom), m_rows - 1);
    for (int row = std::max(tileIndex(top), 0); row <= lastRow; ++row) {
        // A point of this row within halfWidth of the segment is within halfWidth of a
        // segment point whose y lies no more than halfWidth outside the row.
        const double bandTop = double(row) * TileSize - halfWidth;
        const double bandBottom = double(row + 1) * TileSize + halfWidth;
        double enter = 0;
        double leave = 1;
        // The part of the segment inside the band, as fractions of its length. From (0, 0) to
        // (100, 100) with halfWidth 2, row 1 has the band 14 to 34, so enter is 0.14, leave 0.34,
        // and columns 0 to 2 are marked. A horizontal line keeps its whole length and avoids the
        // division by zero.
        if (logical.dy() != 0) {
            const double atTop = (bandTop - logical.y1()) / logical.dy();
            const double atBottom = (bandBottom - logical.y1()) / logical.dy();
            // A line drawn upwards meets the bottom of the band first, hence the min and max.
            enter = std::max(enter, std::min(atTop, atBottom));
            leave = std::min(leave, std::max(atTop, atBottom));
            if (enter > leave)
                continue;
        }
        const double x1 = logical.x1() + enter * logical.dx();
        const double x2 = logical.x1() + leave * logical.dx();
        addRun(row, tileIndex(std::min(x1, x2) - halfWidth), tileIndex(std::max(x1, x2) + halfWidth));
    }
}

QRegion TileMask::region() const
{
    // Runs of marked tiles, row by row: Y-X sorted, never overlapping or abutting, which is
    // the form a region takes its rectangles in without sorting or merging them.
    std::vector<QRect> rects;
    std::size_t bandStart = 0;
    std::size_t previousBand = 0;
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        const std::uint8_t *tiles = m_tiles.data() + std::ptrdiff_t(row) * m_columns;
        const int top = row * TileSize;
        // The last row and column are cut to the client area: at a height of 630, row 39 starts at
        // 624 and is 6 pixels high.
        const int height = std::min(TileSize, m_size.height() - top);
        const std::size_t rowStart = rects.size();
        for (int column = 0; column < m_columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_columns && tiles[column])
                ++column;
            const int left = first * TileSize;
            rects.emplace_back(left, top, std::min(column * TileSize, m_size.width()) - left, height);
        }
        // A row with the same runs as the band above it extends that band.
        const std::size_t count = rects.size() - rowStart;
        // The row must follow the band directly: with an unmarked row between, extending the band
        // would cover tiles that nobody marked.
        const bool sameAsBand = count > 0 && count == rowStart - bandStart && previousBand + 1 == std::size_t(row)
                                && std::equal(rects.begin() + std::ptrdiff_t(rowStart), rects.end(),
                                              rects.begin() + std::ptrdiff_t(bandStart),
                                              [](const QRect &a, const QRect &b) {
                                                  return a.left() == b.left() && a.width() == b.width();
                                              });
        if (sameAsBand) {
            // The band's rectangles grow by this row and the row's own are dropped; bandStart
            // stays, so a third equal row extends the same band.
            for (std::size_t i = bandStart; i < rowStart; ++i)
                rects[i].setHeight(rects[i].height() + height);
            rects.resize(rowStart);
        } else if (count > 0) {
            bandStart = rowStart;
        }
        if (count > 0)
            previousBand = std::size_t(row);
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}
