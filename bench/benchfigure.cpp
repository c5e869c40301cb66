#include "benchfigure.h"
#include "surfaceprobe.h"

#include "interaction/vertexdrag.h"
#include "surface/runtimeerror.h"
#include "ui/redrawcycle.h"

#include <QApplication>
#include <QCheckBox>
#include <QPaintEvent>
#include <QPainter>

#include <stdexcept>

void BenchFigure::Window::paintEvent(QPaintEvent *event)
{
    repainted = event->region();
    Form1::paintEvent(event);
}

BenchFigure::BenchFigure(const QSize &size, qreal devicePixelRatio)
    : m_devicePixelRatio(devicePixelRatio),
      m_backingStore((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_RGB32)
{
    m_backingStore.setDevicePixelRatio(devicePixelRatio);
    m_window.resize(size);
    m_window.show();
    settle();
    if (m_window.size() != size)
        throw std::runtime_error("the offscreen window did not take the size asked for");
    // The offscreen screen has a ratio of 1; the surface is told the one measured, as a
    // window moved to such a screen would tell it.
    m_window.surface().resize(size, devicePixelRatio);
    for (QCheckBox *box : {m_window.controls().Check1, m_window.controls().Check2, m_window.controls().Check3})
        box->setChecked(true);
    clearFloatingPointStatus();
    ui::Resize(scene(), surface());
    clearFloatingPointStatus();
    interaction::MouseDown(scene(), surface(), DragX, DragYs[0]);
    if (scene().DragMode != DragModes::Dragging || scene().DragVertex != 1)
        throw std::runtime_error("the press did not pick vertex 1");
    settle();
}

void BenchFigure::dragStep()
{
    m_step ^= 1;
    clearFloatingPointStatus();
    interaction::MouseMove(scene(), surface(), DragX, DragYs[m_step]);
    markChanges();
}

void BenchFigure::markChanges()
{
    QCoreApplication::sendPostedEvents(&m_window, QEvent::MetaCall);
}

void BenchFigure::settle()
{
    // The surface asks for its repaint once the handler has returned, within a frame of
    // the screen, and the repaint itself is posted by that request.
    QApplication::processEvents();
    while (SurfaceProbe::repaintPending(surface()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

void BenchFigure::compose(const QRegion &region)
{
    // A widget's painter is clipped to the region it repaints, which decides the paths
    // that Qt's raster engine takes.
    QPainter painter(&m_backingStore);
    painter.setClipRegion(region);
    surface().paint(painter, region);
}

QRegion BenchFigure::exposedRegion() const
{
    QRegion exposed(m_window.rect());
    for (const QWidget *control : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        exposed -= control->geometry();
    return exposed;
}
