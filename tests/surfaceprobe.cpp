/*
 * Reads a raster surface's state straight from its members, keeping none of its own. The
 * persistent layer supplies its own image, while the transient one is drawn afresh into a new
 * image at each call.
 */
#include "surfaceprobe.h"

#include "app/raster/rastersurface.h"

#include <QPainter>
#include <QRegion>

QImage SurfaceProbe::persistentLayer(RasterSurface &surface)
{
    return surface.m_persistent.image();
}

unsigned SurfaceProbe::persistentRevision(const RasterSurface &surface)
{
    return surface.m_persistent.revision();
}

QImage SurfaceProbe::transientLayer(const RasterSurface &surface)
{
    // Not through paint(), which marks the drawing it shows as shown: looking at the layer
    // must not change what the window repaints next.
    QImage picture((QSizeF(surface.m_size) * surface.m_devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that it draws in logical units: a 100 by 50 surface at
    // ratio 2 gives 200 by 100 pixels, yet the region below stays 100 by 50.
    picture.setDevicePixelRatio(surface.m_devicePixelRatio);
    picture.fill(Qt::transparent);
    // A surface of no width or height gives a null image, on which no painter can open; it is
    // returned null.
    if (!picture.isNull()) {
        QPainter painter(&picture);
        surface.m_transient.draw(painter, QRegion(QRect(QPoint(0, 0), surface.m_size)));
    }
    return picture;
}

const TransientLayer &SurfaceProbe::transientItems(const RasterSurface &surface)
{
    return surface.m_transient;
}

unsigned SurfaceProbe::transientRevision(const RasterSurface &surface)
{
    return surface.m_transient.revision();
}

bool SurfaceProbe::repaintPending(const RasterSurface &surface)
{
    return surface.m_changesQueued || surface.m_frameWait.isActive();
}

qint64 SurfaceProbe::nanosecondsSinceRepaintAsked(const RasterSurface &surface)
{
    return surface.m_sinceRepaint.nsecsElapsed();
}
