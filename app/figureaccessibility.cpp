#include "app/figureaccessibility.h"

#include "app/form1.h"
#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "geometry/generalnumberformat.h"
#include "ui/eventboundary.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPolygonF>

#include <chrono>
#include <cmath>

namespace {

constexpr std::size_t VertexCount = 3;
constexpr int PartCount = 6;

// The squares in the figure's drawing order, each with the vertices of its side and the box
// that prints its area; the words name its colour and side as the graphic's child does.
struct SquareOnSide
{
    std::size_t from, to;
    CheckBox box;
    const char *words;
};
constexpr std::array<SquareOnSide, 3> squaresOnSides{{{1, 2, CheckBox::Check3, "青の正方形、辺2-3"},
                                                      {0, 1, CheckBox::Check2, "緑の正方形、辺1-2"},
                                                      {2, 0, CheckBox::Check1, "赤の正方形、辺3-1"}}};

// A press within one unit of a vertex picks it, so that is where a pointer finds it.
constexpr double pickRadius = 1;
// The figure's pen is 10 pixels wide, half of it outside the square's corners.
constexpr int halfPen = 5;

QCheckBox *checkBox(const FormControls &controls, CheckBox box)
{
    switch (box) {
    case CheckBox::Check1:
        return controls.Check1;
    case CheckBox::Check2:
        return controls.Check2;
    case CheckBox::Check3:
        return controls.Check3;
    }
    return nullptr;
}

/// The client area: a graphic whose name and description state the figure in words.
class FigureGraphicAccessible final : public QAccessibleInterface
{
public:
    FigureGraphicAccessible(FigureAccessibility &figure, Form1 &form, const std::array<QAccessible::Id, 6> &parts)
        : m_figure(figure), m_form(form), m_parts(parts)
    {
    }

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_figure.window(); }

    // Vertices before squares, as a press picks a vertex before anything else; then the
    // squares from the one drawn last, which covers the others where they meet.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const FigureLayout layout = m_figure.layout();
        const QPointF world = m_figure.screenToWorld(QPoint(x, y));
        for (std::size_t i = 0; i < VertexCount; ++i) {
            const QPointF offset = world - layout.vertices[i];
            if (std::hypot(offset.x(), offset.y()) <= pickRadius)
                return child(int(i));
        }
        for (std::size_t i = layout.squareCorners.size(); i-- > 0;) {
            const std::array<QPointF, 4> &corners = layout.squareCorners[i];
            if (QPolygonF({corners[0], corners[1], corners[2], corners[3]}).containsPoint(world, Qt::OddEvenFill))
                return child(int(VertexCount + i));
        }
        return nullptr;
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(&m_form); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < PartCount ? QAccessible::accessibleInterface(m_parts[std::size_t(index)]) : nullptr;
    }
    int childCount() const override { return PartCount; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < PartCount; ++i)
            if (QAccessible::accessibleInterface(m_parts[std::size_t(i)]) == child)
                return i;
        return -1;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QString::fromStdString(m_figure.description().name);
        case QAccessible::Description:
            return QString::fromStdString(m_figure.description().description);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_figure.layout().client; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_form.isVisible();
        return state;
    }

private:
    FigureAccessibility &m_figure;
    Form1 &m_form;
    std::array<QAccessible::Id, 6> m_parts;
};

/// A vertex or a square of the figure; a square's value is its area.
class FigurePartAccessible final : public QAccessibleInterface, public QAccessibleValueInterface
{
public:
    FigurePartAccessible(FigureAccessibility &figure, int index) : m_figure(figure), m_index(std::size_t(index)) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_figure.window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::accessibleInterface(m_figure.graphicId()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QString();
        const ui::FigureDescription &words = m_figure.description();
        return QString::fromStdString(isVertex() ? words.vertices[m_index] : words.squares[square()]);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const FigureLayout layout = m_figure.layout();
        return isVertex() ? layout.vertexRects[m_index] : layout.squareRects[square()];
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        const FigureLayout layout = m_figure.layout();
        QAccessible::State state;
        state.invisible = !layout.client.isValid();
        state.offscreen = isVertex() ? layout.vertexOutside[m_index] : !layout.squareRects[square()].intersects(layout.client);
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface && !isVertex() ? static_cast<QAccessibleValueInterface *>(this)
                                                                  : nullptr;
    }

    QVariant currentValue() const override { return m_figure.layout().areas[square()]; }
    void setCurrentValue(const QVariant &) override {}
    // Read-only: the range ends at the value, so nothing offers to move it.
    QVariant maximumValue() const override { return currentValue(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    bool isVertex() const { return m_index < VertexCount; }
    std::size_t square() const { return m_index - VertexCount; }

    FigureAccessibility &m_figure;
    std::size_t m_index;
};

/// The window as a frame with its title: its controls, then the graphic.
class FigureWindowAccessible final : public QAccessibleWidget
{
public:
    FigureWindowAccessible(QWidget *window, QAccessible::Id graphic)
        : QAccessibleWidget(window, QAccessible::Window), m_graphic(graphic)
    {
    }

    // The graphic is gone once the window's figure is, while Qt may still ask of the window.
    int childCount() const override { return QAccessibleWidget::childCount() + (graphic() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        return index == QAccessibleWidget::childCount() ? graphic() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == graphic() ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

private:
    QAccessibleInterface *graphic() const { return QAccessible::accessibleInterface(m_graphic); }

    QAccessible::Id m_graphic;
};

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    auto *form = className == QLatin1String("Form1") ? qobject_cast<Form1 *>(object) : nullptr;
    return form ? new FigureWindowAccessible(form, form->accessibility().graphicId()) : nullptr;
}

}

namespace {

// Ten announcements a second at most: more than a screen reader can speak, few enough that a
// drag pays next to nothing for them.
constexpr std::chrono::milliseconds announcementInterval(100);

}

FigureAccessibility::FigureAccessibility(Form1 &form) : m_form(form)
{
    [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(windowFactory), true);
    for (int i = 0; i < PartCount; ++i)
        m_partIds[std::size_t(i)] = QAccessible::registerAccessibleInterface(new FigurePartAccessible(*this, i));
    m_graphicId = QAccessible::registerAccessibleInterface(new FigureGraphicAccessible(*this, form, m_partIds));
    m_announcementWait.setSingleShot(true);
    m_announcementWait.callOnTimeout(&form, [this] {
        dispatch("Accessibility", [&] {
            m_sinceUpdate.start();
            update();
        });
    });
}

FigureAccessibility::~FigureAccessibility()
{
    if (m_observing)
        QAccessible::removeActivationObserver(this);
    QAccessible::deleteAccessibleInterface(m_graphicId);
    for (QAccessible::Id id : m_partIds)
        QAccessible::deleteAccessibleInterface(id);
}

QWindow *FigureAccessibility::window() const
{
    return m_form.windowHandle();
}

ui::DescriptionInputs FigureAccessibility::inputs() const
{
    RasterSurface &surface = m_form.surface();
    return ui::descriptionInputs(m_form.scene(), {surface.Value(CheckBox::Check1), surface.Value(CheckBox::Check2),
                                                  surface.Value(CheckBox::Check3)});
}

const ui::FigureDescription &FigureAccessibility::description()
{
    dispatch("AccessibleText", [&] {
        const ui::DescriptionInputs now = inputs();
        if (m_describedFor && *m_describedFor == now)
            return;
        m_description = ui::describeFigure(m_form.scene(), now.checks);
        m_describedFor = now;
    });
    return m_description;
}

FigureLayout FigureAccessibility::layout()
{
    dispatch("AccessibleLocation", [&] { m_layout = computeLayout(); });
    return m_layout;
}

FigureLayout FigureAccessibility::computeLayout() const
{
    const SceneState &scene = m_form.scene();
    RasterSurface &surface = m_form.surface();
    const QPointF origin = m_form.mapToGlobal(QPointF(0, 0));
    const auto onScreen = [&](double x, double y) { return surface.worldToLogical(x, y) + origin; };

    FigureLayout layout;
    layout.client = QRect(origin.toPoint(), m_form.size());
    layout.vertices = {QPointF(scene.X1, scene.Y1), QPointF(scene.X2, scene.Y2), QPointF(scene.X3, scene.Y3)};
    for (std::size_t i = 0; i < VertexCount; ++i) {
        const QPointF v = layout.vertices[i];
        layout.vertexRects[i] =
            QRectF(onScreen(v.x() - pickRadius, v.y() + pickRadius), onScreen(v.x() + pickRadius, v.y() - pickRadius))
                .toAlignedRect();
        // The words' rule: the edges of the world window are inside it.
        layout.vertexOutside[i] = v.x() < scene.WorldLeft || v.x() > scene.WorldRight || v.y() < scene.WorldBottom
                                  || v.y() > scene.WorldTop;
    }

    // The same factor and the same squares as the drawing, so the values are the printed areas.
    const double t = geometry::orientationFactor(scene.Pi, scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3);
    for (std::size_t i = 0; i < squaresOnSides.size(); ++i) {
        const QPointF a = layout.vertices[squaresOnSides[i].from];
        const QPointF b = layout.vertices[squaresOnSides[i].to];
        const geometry::SideSquare square = geometry::sideSquare(a.x(), a.y(), b.x(), b.y(), t);
        layout.squareCorners[i] = {a, b, QPointF(square.Dx, square.Dy), QPointF(square.Ex, square.Ey)};
        layout.areas[i] = square.area;
        QRectF bounds(onScreen(a.x(), a.y()), QSizeF());
        for (const QPointF &corner : layout.squareCorners[i])
            bounds = bounds.united(QRectF(onScreen(corner.x(), corner.y()), QSizeF()));
        layout.squareRects[i] = bounds.toAlignedRect().adjusted(-halfPen, -halfPen, halfPen, halfPen);
    }
    return layout;
}

QPointF FigureAccessibility::screenToWorld(const QPoint &screen) const
{
    return m_form.surface().logicalToWorld(m_form.mapFromGlobal(QPointF(screen)));
}

std::array<std::int16_t, 3> FigureAccessibility::squareCheckStates() const
{
    std::array<std::int16_t, 3> states{};
    for (std::size_t i = 0; i < squaresOnSides.size(); ++i)
        states[i] = m_form.surface().Value(squaresOnSides[i].box);
    return states;
}

const std::string &FigureAccessibility::areaText(std::size_t square, double area)
{
    std::optional<AreaText> &kept = m_areaTexts[square];
    if (!kept || kept->area != area)
        kept = AreaText{area, geometry::formatGeneral(area)};
    return kept->text;
}

void FigureAccessibility::post(int child, QAccessible::Event type) const
{
    QAccessibleEvent event(QAccessible::accessibleInterface(m_partIds[std::size_t(child)]), type);
    QAccessible::updateAccessibility(&event);
}

void FigureAccessibility::figureChanged()
{
    // From the first handler on, when the window is whole: a listener may come at any time.
    if (!m_observing) {
        QAccessible::installActivationObserver(this);
        m_observing = true;
    }
    // Without a listener Qt drops every event and nobody reads a description: a drag step
    // pays nothing, and the boxes are described when a listener comes.
    if (!QAccessible::isActive())
        return;
    // A screen reader speaks far slower than a pointer moves, and a fast drag makes a step
    // every few milliseconds: within the interval after an update, only its last state is told.
    const qint64 since = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : announcementInterval.count();
    if (since < announcementInterval.count()) {
        if (!m_announcementWait.isActive())
            m_announcementWait.start(announcementInterval - std::chrono::milliseconds(since));
        return;
    }
    m_announcementWait.stop();
    m_sinceUpdate.start();
    update();
}

void FigureAccessibility::accessibilityActiveChanged(bool active)
{
    if (active)
        dispatch("AccessibilityActive", [&] { update(); });
    else
        m_announced.reset();
}

void FigureAccessibility::update()
{
    const FigureLayout layout = computeLayout();
    const std::array<std::int16_t, 3> states = squareCheckStates();
    std::array<bool, 3> shown{};
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = states[i] != 0;
    describeCheckBoxes(layout, shown);

    Announced next{layout, {}, shown};
    for (std::size_t i = 0; i < next.areaTexts.size(); ++i)
        next.areaTexts[i] = areaText(i, layout.areas[i]);
    announce(std::move(next));
}

void FigureAccessibility::describeCheckBoxes(const FigureLayout &layout, const std::array<bool, 3> &shown)
{
    for (std::size_t i = 0; i < squaresOnSides.size(); ++i) {
        // The area only while the box asks for it printed, as the figure shows it.
        std::string words = squaresOnSides[i].words;
        if (shown[i])
            words += "、面積" + areaText(i, layout.areas[i]);
        // Qt tells of a new description even when it is the same text.
        if (m_checkBoxWords[i] == words)
            continue;
        checkBox(m_form.controls(), squaresOnSides[i].box)->setAccessibleDescription(QString::fromStdString(words));
        m_checkBoxWords[i] = std::move(words);
    }
}

void FigureAccessibility::announce(Announced next)
{
    if (!m_announced) {
        m_announced = std::move(next);
        return;
    }
    const Announced &last = *m_announced;
    bool wordsChanged = false;
    for (std::size_t i = 0; i < VertexCount; ++i) {
        // Grid points are whole numbers, whose texts differ whenever they do.
        if (next.layout.vertices[i] != last.layout.vertices[i]
            || next.layout.vertexOutside[i] != last.layout.vertexOutside[i]) {
            post(int(i), QAccessible::NameChanged);
            wordsChanged = true;
        }
        if (next.layout.vertexRects[i] != last.layout.vertexRects[i])
            post(int(i), QAccessible::LocationChanged);
    }
    for (std::size_t i = 0; i < squaresOnSides.size(); ++i) {
        const int child = int(VertexCount + i);
        if (next.areaTexts[i] != last.areaTexts[i] || next.shown[i] != last.shown[i]) {
            post(child, QAccessible::NameChanged);
            wordsChanged = true;
        }
        if (next.layout.areas[i] != last.layout.areas[i]) {
            QAccessibleValueChangeEvent event(QAccessible::accessibleInterface(m_partIds[std::size_t(child)]),
                                              next.layout.areas[i]);
            QAccessible::updateAccessibility(&event);
        }
        if (next.layout.squareRects[i] != last.layout.squareRects[i])
            post(child, QAccessible::LocationChanged);
    }
    QAccessibleInterface *graphic = QAccessible::accessibleInterface(m_graphicId);
    // The description is the children's words in one text; the name never changes.
    if (wordsChanged) {
        QAccessibleEvent event(graphic, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (next.layout.client != last.layout.client) {
        QAccessibleEvent event(graphic, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&event);
    }
    m_announced = std::move(next);
}
