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
    /// the grid and a pass of the figure's strokes under its clip: 8-pixel tiles made a drag
    /// step's repaint at 847 x 630 about 20% slower than the strokes' bounding boxes, which
    /// cover twice the area in a tenth of the runs; 16-pixel tiles come within 10% of the
    /// boxes there and stay the fastest on a dense 1920 x 1080 screen.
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
