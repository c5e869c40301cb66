#include "app/form1.h"

#include "ui/eventboundary.h"
#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "ui/redrawcycle.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

Form1::Form1(QWidget *parent)
    : QWidget(parent), m_accessibility(*this), m_controls(buildFormControls(*this)), m_surface(*this)
{
    // Everything is painted from the surface's layers; Qt need not clear beneath them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.bindCheckBoxes(m_controls.Check1, m_controls.Check2, m_controls.Check3);
    // Every change of a box is the user's, by mouse, key or assistive software, whose toggle
    // action changes the box without a click: the program never sets a box itself.
    for (QCheckBox *box : {m_controls.Check1, m_controls.Check2, m_controls.Check3})
        connect(box, &QCheckBox::stateChanged, this, &Form1::checkBoxClicked);

    m_surface.resize(size(), devicePixelRatioF());
    handle("Load", [&] { scene::Load(m_scene, m_surface); });
}

template <typename Handler>
void Form1::handle(const char *event, Handler &&handler)
{
    dispatch(event, handler);
    // Also after an abandoned handler: whatever it changed before the error, the words follow.
    dispatch(event, [&] { m_accessibility.figureChanged(); });
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        dispatch("Activate", [&] { ui::Activate(m_scene, m_surface); });
    return QWidget::event(event);
}

void Form1::resizeEvent(QResizeEvent *)
{
    // The window's own size, not the event's: under a storm of resizes Qt delivers events
    // whose size the window no longer has, and the last of them may be one of those.
    m_surface.resize(size(), devicePixelRatioF());
    handle("Resize", [&] { ui::Resize(m_scene, m_surface); });
}

void Form1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_surface.paint(painter, event->region());
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    const QPointF world = m_surface.logicalToWorld(event->position());
    handle("MouseDown", [&] { interaction::MouseDown(m_scene, m_surface, float(world.x()), float(world.y())); });
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF world = m_surface.logicalToWorld(event->position());
    handle("MouseMove", [&] { interaction::MouseMove(m_scene, m_surface, float(world.x()), float(world.y())); });
}

void Form1::mouseReleaseEvent(QMouseEvent *)
{
    dispatch("MouseUp", [&] { interaction::MouseUp(m_scene); });
}

void Form1::checkBoxClicked()
{
    handle("Click", [&] { ui::Click(m_scene, m_surface); });
}
