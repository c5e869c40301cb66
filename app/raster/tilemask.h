#pragma once

#include <QLineF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

/// Which tiles of a client area some drawing touches: a cheap, slightly generous record of
/// where a layer holds drawing or what needs repainting. Kept as rows of tiles, it turns into
/// a banded region at once, without the union arithmetic that many small rectangles cost.
class TileMask
{
public:
    /// The side of a tile in logical pixels. Each run of tiles costs the repaint a copy of
    /// the grid and a pass of the figure's strokes under its clip, and larger tiles cover
    /// more pixels in fewer runs: 16 was measured against 8 and against the strokes' bounding
    /// boxes (the figures are in the README, under Performance).
    static constexpr int TileSize = 16;

    /// An empty mask over a client area of that size.
    void resize(const QSize &logicalSize);
    void clear();
    bool isEmpty() const { return m_firstRow > m_lastRow; }

    void addRect(const QRect &logical);
    /// Every tile within halfWidth of the segment, the round ends included.
    void addLine(const QLineF &logical, double halfWidth);

    /// The marked tiles within the client area, in logical pixels.
    QRegion region() const;

private:
    void addRun(int row, int firstColumn, int lastColumn);

    QSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_tiles;
    int m_firstRow = 0;
    int m_lastRow = -1;
};
