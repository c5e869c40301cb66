#pragma once

#include "app/form1.h"

#include <QRegion>
#include <QSize>

/// The real window, shown on the offscreen platform, at a chosen size and device pixel
/// ratio, with all three areas asked for and vertex 1 picked for dragging.
class BenchFigure
{
public:
    BenchFigure(const QSize &size, qreal devicePixelRatio);

    /// Vertex 1 to the one or the other of two grid points 2 units apart, so that every
    /// call is a drag step, with the marking of what it changed.
    void dragStep();
    /// Runs what the surface queued once the handler returned: it marks what the handler
    /// changed and asks for that repaint, which is not run yet.
    void markChanges();
    /// Runs the repaints that the drawing so far scheduled, as the event loop would.
    void settle();
    /// The region that the last settle repainted.
    const QRegion &repaintedRegion() const { return m_window.repainted; }
    /// The layers composited for a region onto an image like the window's backing store.
    void compose(const QRegion &region);
    /// What Qt repaints of the window itself when it is exposed: the client area but the
    /// controls, which fill their own backgrounds.
    QRegion exposedRegion() const;

    SceneState &scene() { return m_window.scene(); }
    RasterSurface &surface() { return m_window.surface(); }
    QFont font() const { return m_window.font(); }
    QSize size() const { return m_window.size(); }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    int logicalDpi() const { return m_window.logicalDpiX(); }

    /// Where vertex 1 alternates between.
    static constexpr float DragX = -4;
    static constexpr float DragYs[2] = {3, 5};

private:
    class Window : public Form1
    {
    public:
        QRegion repainted;

    protected:
        void paintEvent(QPaintEvent *event) override;
    };

    Window m_window;
    qreal m_devicePixelRatio;
    QImage m_backingStore;
    int m_step = 0;
};
