#pragma once

#include "ui/figuredescription.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <array>
#include <optional>
#include <string>

class Form1;

/// Where the figure's parts stand as it is drawn now: the vertices 1, 2, 3 and the squares
/// in the figure's drawing order, as in ui::FigureDescription. Rectangles are on the screen,
/// points in world units.
struct FigureLayout
{
    QRect client;
    std::array<QPointF, 3> vertices;
    std::array<QRect, 3> vertexRects;
    std::array<bool, 3> vertexOutside;
    /// Each square's corners in the order A, B, D, E: a convex outline to hit-test.
    std::array<std::array<QPointF, 4>, 3> squareCorners;
    std::array<QRect, 3> squareRects;
};

/// The figure as assistive technology reads it: the window as a frame with its title, the
/// client area as a graphic that states the figure in words, a child for each vertex and
/// each square, and the check boxes' descriptions; while a client listens, after every
/// handler, the events for exactly what changed, and none when nothing did.
class FigureAccessibility : public QAccessible::ActivationObserver
{
public:
    /// Installs, once for the program, the factory that exposes every Form1 as a frame.
    /// Reads nothing of the window yet: it is built before the window's controls.
    explicit FigureAccessibility(Form1 &form);
    ~FigureAccessibility() override;
    FigureAccessibility(const FigureAccessibility &) = delete;
    FigureAccessibility &operator=(const FigureAccessibility &) = delete;

    /// Run after every handler that may have changed the figure: updates what assistive
    /// technology is told while any listens, and nothing else, at most once within an
    /// announcement interval: at once after a pause, and the last state at the interval's end.
    /// Throws RuntimeError as the figure's geometry does.
    void figureChanged();
    /// Whether a change waits for the end of the announcement interval to be told.
    bool announcementPending() const { return m_announcementWait.isActive(); }
    /// Sets the check boxes' descriptions and posts name, description, value and location
    /// changes for the parts that changed since the last update. The words themselves are
    /// built only when a client reads them. Throws RuntimeError as the figure's geometry does.
    void update();
    /// A client that starts listening finds the check boxes' descriptions current.
    void accessibilityActiveChanged(bool active) override;

    /// The graphic's id in Qt's accessibility cache, for the frame to list it as its last child.
    QAccessible::Id graphicId() const { return m_graphicId; }

    /// The words for the figure as it stands, built again only when it has changed since
    /// they were last asked for. Never throws: a failure is reported and keeps the last words.
    const ui::FigureDescription &description();
    /// The parts' places as they stand. Never throws: a failure is reported and keeps the
    /// last places.
    FigureLayout layout();
    /// A point of the screen in world units.
    QPointF screenToWorld(const QPoint &screen) const;
    QWindow *window() const;

private:
    /// What the last events told, to tell next only what differs from it.
    struct Announced
    {
        FigureLayout layout;
        ui::FigureDescription words;
    };

    ui::DescriptionInputs inputs() const;
    /// Throws RuntimeError as the figure's geometry does.
    FigureLayout computeLayout() const;
    void describeCheckBoxes(const ui::FigureDescription &words);
    void announce(Announced next);
    void post(int child, QAccessible::Event type) const;

    Form1 &m_form;
    bool m_observing = false;
    QElapsedTimer m_sinceUpdate;
    QTimer m_announcementWait;
    QAccessible::Id m_graphicId = 0;
    /// The vertices, then the squares, as the graphic's children.
    std::array<QAccessible::Id, 6> m_partIds{};
    std::optional<Announced> m_announced;
    std::array<std::optional<std::string>, 3> m_checkBoxWords;
    std::optional<ui::DescriptionInputs> m_describedFor;
    ui::FigureDescription m_description;
    FigureLayout m_layout;
};
