// The yardstick for the whole program: the plain first version of such a window. It paints
// the same dotted grid and the same three squares, and on every move with a button held
// moves the picked vertex to the nearest grid point and repaints itself whole.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cmath>

namespace {

// World coordinates have their origin at the window's centre with y upwards, and the width always
// spans 30 units. The scale is worked out from the current size at each use, so a resize needs no
// handling of its own.
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        // Qt then leaves the old pixels in place before a paint, so paintEvent has to fill the
        // whole window first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(847, 630);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (double x = std::floor(left); x <= std::floor(-left); ++x)
            painter.drawLine(toPixels({x, -top()}), toPixels({x, top()}));
        // At the opening size top() is about 11.16, so y runs from -12 to 11, the first line
        // falling below the window.
        for (double y = std::floor(-top()); y <= std::floor(top()); ++y)
            painter.drawLine(toPixels({left, y}), toPixels({-left, y}));

        const auto &[a, b, c] = m_vertices;
        // Twice the signed area of the triangle, positive when a, b, c run counterclockwise. The
        // three calls below keep that cyclic order, so one sign serves all sides.
        const double turn = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        square(painter, b, c, turn, Qt::blue);
        square(painter, a, b, turn, Qt::green);
        square(painter, c, a, turn, Qt::red);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPointF world = logicalToWorld(event->position());
        for (std::size_t i = 0; i < m_vertices.size(); ++i) {
            // Within one world unit; where vertices lie closer together, the first in the array
            // wins.
            if (std::hypot(world.x() - m_vertices[i].x(), world.y() - m_vertices[i].y()) < 1) {
                m_picked = int(i);
                return;
            }
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_picked < 0 || event->buttons() == Qt::NoButton)
            return;
        const QPointF world = logicalToWorld(event->position());
        // Halves round up, also below zero: -2.5 becomes -2.
        m_vertices[std::size_t(m_picked)] = QPointF(std::floor(world.x() + 0.5), std::floor(world.y() + 0.5));
        update();
    }

    void mouseReleaseEvent(QMouseEvent *) override { m_picked = -1; }

private:
    static constexpr double left = -15;

    // Pixels per world unit, used for both axes so that squares stay square.
    double unit() const { return width() / (-2 * left); }
    double top() const { return height() / unit() / 2; }
    QPointF toPixels(const QPointF &world) const
    {
        return QPointF((world.x() - left) * unit(), (top() - world.y()) * unit());
    }
    QPointF logicalToWorld(const QPointF &pixels) const
    {
        return QPointF(left + pixels.x() / unit(), top() - pixels.y() / unit());
    }

    // The square outside the triangle on the side from a to b.
    void square(QPainter &painter, const QPointF &a, const QPointF &b, double turn, const QColor &colour) const
    {
        const QPointF side = b - a;
        // The side turned a quarter, away from the triangle. At the start turn is 35 and the side
        // from a to b is (0, -5), so out is (-5, 0), while c lies to the right.
        const QPointF out = turn > 0 ? QPointF(side.y(), -side.x()) : QPointF(-side.y(), side.x());
        painter.setPen(QPen(colour, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const std::array<QPointF, 4> corners = {a, b, b + out, a + out};
        for (std::size_t i = 0; i < corners.size(); ++i)
            painter.drawLine(toPixels(corners[i]), toPixels(corners[(i + 1) % corners.size()]));
    }

    std::array<QPointF, 3> m_vertices = {QPointF(-4, 3), QPointF(-4, -2), QPointF(3, -2)};
    int m_picked = -1;
};

}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    return QApplication::exec();
}
