/*
 * Turns an abstract Event into real Qt input on a live Form1. deliver switches on the kind:
 * pointer events go through deliverPointer, presses on boxes through pressBox, and the rest
 * straight to QTest, sendEvent or a widget call. Positions are worked out from the scene and the
 * size the form has at that moment, so the same Event can land on another pixel when the events
 * before it differ. start has to run first, since input through the window needs the window
 * handle.
 */
#include "formdriver.h"

#include "app/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

#include <array>
#include <cmath>

namespace stream {

namespace {

// Event::button is an index into this table, and describe in streamevent.cpp names the buttons in
// the same order; changing one order alone makes failure reports name the wrong button.
constexpr std::array<Qt::MouseButton, buttonCount> buttons = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                                              Qt::BackButton, Qt::ForwardButton};
// Bit n of Event::modifiers selects entry n, so 5 (binary 101) holds Shift and Alt. modifierText
// relies on the same order.
constexpr std::array<Qt::KeyboardModifier, modifierBits> modifiers = {
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier, Qt::KeypadModifier};

Qt::KeyboardModifiers modifiersOf(const Event &event)
{
    Qt::KeyboardModifiers held;
    for (int bit = 0; bit < modifierBits; ++bit)
        if (event.modifiers & (1 << bit))
            held |= modifiers[std::size_t(bit)];
    return held;
}

// Works in the form's logical pixels and reads the scene afresh for each event: with vertex 1 at x
// = -4, an offset of 0.5 aims at world x -3.5, wherever earlier events left the other vertices.
QPointF logicalPosition(Form1 &form, const Event &event)
{
    const SceneState &scene = form.scene();
    switch (event.target) {
    case Target::NearVertex: {
        const double vx = event.vertex == 1 ? scene.X1 : event.vertex == 2 ? scene.X2 : scene.X3;
        const double vy = event.vertex == 1 ? scene.Y1 : event.vertex == 2 ? scene.Y2 : scene.Y3;
        return form.surface().worldToLogical(vx + event.x, vy + event.y);
    }
    case Target::GridPoint:
    case Target::HalfUnit:
        return form.surface().worldToLogical(event.x, event.y);
    case Target::Anywhere:
        return QPointF(event.x * form.width(), event.y * form.height());
    case Target::Outside:
        return QPointF(event.x, event.y);
    }
    return QPointF();
}

QEvent::Type typeOf(Kind kind)
{
    return kind == Kind::Press ? QEvent::MouseButtonPress
           : kind == Kind::Move ? QEvent::MouseMove
                                : QEvent::MouseButtonRelease;
}

void deliverPointer(Form1 &form, const Event &event)
{
    const QPointF position = logicalPosition(form, event);
    const Qt::MouseButton button = buttons[std::size_t(event.button)];
    const Qt::KeyboardModifiers held = modifiersOf(event);
    // QTest takes whole pixels, and reads (0, 0) as "the centre": those go to the form directly.
    const QPoint pixel = position.toPoint();
    // NaN and infinity fail these comparisons too, so they take the direct route. isNull looks at
    // the rounded pixel, which makes (0.3, -0.4) count as (0, 0).
    const bool representable = std::fabs(position.x()) < 1e9 && std::fabs(position.y()) < 1e9 && !pixel.isNull();
    if (event.viaWindow && representable) {
        QWindow *window = form.windowHandle();
        switch (event.kind) {
        case Kind::Press:
            QTest::mousePress(window, button, held, pixel);
            return;
        case Kind::Move:
            // QTest::mouseMove takes no button or modifiers, so the ones chosen for the event
            // reach the form only on the direct route.
            QTest::mouseMove(window, pixel);
            return;
        default:
            QTest::mouseRelease(window, button, held, pixel);
            return;
        }
    }
    // Follows Qt's convention: a move has no changed button but lists the held one, and a release
    // names its button while no button is down any more.
    const Qt::MouseButton changed = event.kind == Kind::Move ? Qt::NoButton : button;
    const Qt::MouseButtons down = event.kind == Kind::Release ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent mouse(typeOf(event.kind), position, form.mapToGlobal(position), changed, down, held);
    QApplication::sendEvent(&form, &mouse);
}

QCheckBox *box(Form1 &form, int index)
{
    const FormControls &controls = form.controls();
    return index == 0 ? controls.Check1 : index == 1 ? controls.Check2 : controls.Check3;
}

// Indices 3 to 5 shift down onto the boxes: 4 becomes box 1, which is Check2.
QWidget &repainted(Form1 &form, int index)
{
    const FormControls &controls = form.controls();
    switch (index) {
    case 0:
        return form;
    case 1:
        return *controls.Label1;
    case 2:
        return *controls.Label2;
    default:
        return *box(form, index - 3);
    }
}

// geometry() is relative to the box's parent, so its centre serves as a window position only while
// the boxes are direct children of the form.
void pressBox(Form1 &form, const Event &event)
{
    QCheckBox *pressed = box(form, event.box);
    if (!event.viaWindow) {
        QTest::mousePress(pressed, Qt::LeftButton);
        return;
    }
    // The window routes the press to the box under it, which keeps the pointer until a release.
    const QPoint centre = pressed->geometry().center();
    if (event.released)
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, centre);
    else
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, centre);
}

}

void deliver(Form1 &form, const Event &event)
{
    switch (event.kind) {
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
        deliverPointer(form, event);
        return;
    case Kind::ClickBox:
        QTest::mouseClick(box(form, event.box), Qt::LeftButton);
        return;
    case Kind::SpaceOnBox:
        box(form, event.box)->setFocus();
        QTest::keyClick(box(form, event.box), Qt::Key_Space);
        return;
    case Kind::ActivateEvent: {
        // Sent straight to the form, this leaves the application's active window as it was, unlike
        // Reactivate.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        return;
    }
    case Kind::Reactivate:
        // Activating a window that is already active changes nothing, so it has to lose activation
        // first.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&form);
        return;
    case Kind::Resize:
        form.resize(event.size);
        return;
    case Kind::Repaint:
        repainted(form, event.widget).repaint();
        return;
    case Kind::PressBox:
        pressBox(form, event);
        return;
    }
}

void start(Form1 &form)
{
    form.resize(240, 180);
    form.show();
    QApplication::setActiveWindow(&form);
}

}
