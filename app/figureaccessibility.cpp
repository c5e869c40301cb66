#include "app/figureaccessibility.h"

#include "app/form1.h"
#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "interaction/vertexdrag.h"
#include "ui/eventboundary.h"
#include "ui/redrawcycle.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPolygonF>

#include <chrono>
#include <cmath>

namespace {

constexpr std::size_t VertexCount = 3;
constexpr int PartCount = 6;

// A vertex's place is the square of the pointer positions around it that may pick it.
constexpr double pickReach = 1;
constexpr int halfPen = ui::FigurePenWidth / 2;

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

    // The vertex that a press here would pick, as the press picks it; then the squares from
    // the one drawn last, which covers the others where they meet.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const FigureLayout layout = m_figure.layout();
        const QPointF world = m_figure.screenToWorld(QPoint(x, y));
        std::optional<std::int16_t> picked;
        // The pointer reaches the press handler in single precision.
        dispatch("AccessibleHitTest",
                 [&] { picked = interaction::pickedVertex(m_form.scene(), float(world.x()), float(world.y())); });
        if (picked)
            return child(*picked - 1);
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

    // A square's area is its value only while its box prints it, as its words say it.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface && !isVertex() && shownArea()
                   ? static_cast<QAccessibleValueInterface *>(this)
                   : nullptr;
    }

    QVariant currentValue() const override
    {
        const std::optional<double> area = shownArea();
        return area ? QVariant(*area) : QVariant();
    }
    void setCurrentValue(const QVariant &) override {}
    // Read-only: the range ends at the value, so nothing offers to move it.
    QVariant maximumValue() const override { return currentValue(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    bool isVertex() const { return m_index < VertexCount; }
    std::size_t square() const { return m_index - VertexCount; }
    std::optional<double> shownArea() const { return m_figure.description().shownAreas[square()]; }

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
// drag pays next to nothing for them. The events name the parts that changed, and a screen
// reader speaks only the part it is on, so the first change is told at once; the page, which
// writes a live region that is read out whole each time, waits instead for the figure to rest.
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
    return ui::descriptionInputs(m_form.scene(), m_form.surface());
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
            QRectF(onScreen(v.x() - pickReach, v.y() + pickReach), onScreen(v.x() + pickReach, v.y() - pickReach))
                .toAlignedRect();
        // The words' rule: the edges of the world window are inside it.
        layout.vertexOutside[i] = v.x() < scene.WorldLeft || v.x() > scene.WorldRight || v.y() < scene.WorldBottom
                                  || v.y() > scene.WorldTop;
    }

    // The same factor and the same squares as the drawing.
    const double t = geometry::orientationFactor(scene.Pi, scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3);
    for (std::size_t i = 0; i < geometry::squareDrawingOrder.size(); ++i) {
        const geometry::Side &side = geometry::triangleSides[geometry::squareDrawingOrder[i]];
        const QPointF a = layout.vertices[side.from];
        const QPointF b = layout.vertices[side.to];
        const geometry::SideSquare square = geometry::sideSquare(a.x(), a.y(), b.x(), b.y(), t);
        layout.squareCorners[i] = {a, b, QPointF(square.Dx, square.Dy), QPointF(square.Ex, square.Ey)};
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
    const ui::DescriptionInputs now = inputs();
    Announced next{computeLayout(), ui::describeFigure(m_form.scene(), now.checks)};
    m_description = next.words;
    m_describedFor = now;
    describeCheckBoxes(next.words);
    announce(std::move(next));
}

void FigureAccessibility::describeCheckBoxes(const ui::FigureDescription &words)
{
    const FormControls &controls = m_form.controls();
    const std::array<QCheckBox *, 3> boxes{controls.Check1, controls.Check2, controls.Check3};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Qt tells of a new description even when it is the same text.
        if (m_checkBoxWords[i] == words.checkBoxes[i])
            continue;
        boxes[i]->setAccessibleDescription(QString::fromStdString(words.checkBoxes[i]));
        m_checkBoxWords[i] = words.checkBoxes[i];
    }
}

void FigureAccessibility::announce(Announced next)
{
    if (!m_announced) {
        m_announced = std::move(next);
        return;
    }
    const Announced &last = *m_announced;
    const ui::FigureChanges changes = ui::changesBetween(last.words, next.words);
    for (std::size_t i = 0; i < VertexCount; ++i) {
        if (changes.vertexNames[i])
            post(int(i), QAccessible::NameChanged);
        if (next.layout.vertexRects[i] != last.layout.vertexRects[i])
            post(int(i), QAccessible::LocationChanged);
    }
    for (std::size_t i = 0; i < next.words.squares.size(); ++i) {
        const int child = int(VertexCount + i);
        if (changes.squareNames[i])
            post(child, QAccessible::NameChanged);
        if (changes.squareValues[i]) {
            const std::optional<double> area = next.words.shownAreas[i];
            QAccessibleValueChangeEvent event(QAccessible::accessibleInterface(m_partIds[std::size_t(child)]),
                                              area ? QVariant(*area) : QVariant());
            QAccessible::updateAccessibility(&event);
        }
        if (next.layout.squareRects[i] != last.layout.squareRects[i])
            post(child, QAccessible::LocationChanged);
    }
    QAccessibleInterface *graphic = QAccessible::accessibleInterface(m_graphicId);
    // The name never changes.
    if (changes.description) {
        QAccessibleEvent event(graphic, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (next.layout.client != last.layout.client) {
        QAccessibleEvent event(graphic, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&event);
    }
    m_announced = std::move(next);
}
