#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>

/// One user action on the window, as the event-stream tests and the fuzzer generate it.
/// Pointer positions are kept relative to what the window shows (a vertex, a grid point,
/// a fraction of the client area), so that a shortened stream still aims where it did.
namespace stream {

enum class Kind : std::uint8_t {
    Press,
    Move,
    Release,
    ClickBox,      ///< a left click on a check box
    SpaceOnBox,    ///< the space key on a focused check box
    ActivateEvent, ///< WindowActivate sent to the form
    Reactivate,    ///< the application deactivates the window and activates it again
    Resize,
    Repaint,       ///< QWidget::repaint of the form or of one of its controls, which paints at once
    PressBox,      ///< a left press on a check box, through the window or sent to the box
};

enum class Target : std::uint8_t {
    NearVertex, ///< vertex `vertex` plus (x, y) world units
    GridPoint,  ///< the world point (x, y); x and y are whole numbers
    HalfUnit,   ///< the world point (x, y); at least one of them is halfway between whole numbers
    Anywhere,   ///< (x, y) as fractions of the client area's width and height
    Outside,    ///< (x, y) in logical pixels, mostly far outside the client area
};

struct Event
{
    Kind kind = Kind::Move;
    Target target = Target::Anywhere;
    int vertex = 1;
    double x = 0;
    double y = 0;
    int button = 0;       ///< index into the buttons tried
    int modifiers = 0;    ///< bit set over the modifiers tried
    bool viaWindow = false; ///< through the window system (QTest on the window) rather than sent to the form
    int box = 0;          ///< 0, 1, 2: Check1, Check2, Check3
    bool released = false; ///< PressBox through the window: the release follows at once, a click
    int widget = 0;       ///< Repaint only: 0 the form, 1 and 2 Label1 and Label2, 3 to 5 Check1 to Check3
    QSize size;           ///< Resize only
};

/// The widgets that Repaint picks from.
inline constexpr int repaintedWidgets = 6;

/// The buttons and modifiers that events pick from; the figure must treat them all alike.
inline constexpr int buttonCount = 5;
inline constexpr int modifierBits = 5;

/// The sizes a stream must visit beside ordinary small ones, degenerate ones included.
QList<QSize> listedSizes();

/// A stream of `count` events from a seed; the same seed always gives the same stream.
QList<Event> generate(std::uint32_t seed, int count);

QString describe(const Event &event);
QString describe(const QList<Event> &events);

}
