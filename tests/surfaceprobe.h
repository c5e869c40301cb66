#pragma once

#include <QImage>

class RasterSurface;
class TransientLayer;

/// What the tests and the benchmarks read of a raster surface beyond what the program asks
/// of it.
class SurfaceProbe
{
public:
    /// The persistent layer as an image at the device pixel ratio, all drawing so far applied.
    static QImage persistentLayer(RasterSurface &surface);
    /// Changes whenever the persistent layer does.
    static unsigned persistentRevision(const RasterSurface &surface);
    /// The transient layer alone, over a transparent image of the persistent layer's size,
    /// drawn as a repaint draws it.
    static QImage transientLayer(const RasterSurface &surface);
    /// The transient layer as the surface keeps it: its drawing, and the drawing that the
    /// window was last asked to show.
    static const TransientLayer &transientItems(const RasterSurface &surface);
    /// Changes whenever the transient layer does.
    static unsigned transientRevision(const RasterSurface &surface);
    /// Whether drawing waits for its repaint, which comes within a frame of the screen.
    static bool repaintPending(const RasterSurface &surface);
    /// How long ago, by the surface's own clock, it last asked its window for a repaint.
    static qint64 nanosecondsSinceRepaintAsked(const RasterSurface &surface);
};
