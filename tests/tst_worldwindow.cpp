#include "comparisons.h"
#include "recordingsurface.h"

#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "app/raster/rastersurface.h"

#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The world window after the window went through the sizes in turn, the initialiser running
// after each as the window's Load and Resize run it, on the real surface or on the fake.
template <typename Surface>
SceneState afterSizes(const QList<QSize> &sizes)
{
    Surface surface;
    SceneState scene;
    for (const QSize &size : sizes) {
        surface.resize(size);
        scene::Load(scene, surface);
    }
    return scene;
}

struct OnRasterSurface
{
    OnRasterSurface() : surface(widget) {}
    void resize(QSize size) { surface.resize(size, 1); }
    float ScaleWidth() { return surface.ScaleWidth(); }
    float ScaleHeight() { return surface.ScaleHeight(); }
    operator DrawingSurface &() { return surface; }

    QWidget widget;
    RasterSurface surface;
};

struct OnRecordingSurface
{
    void resize(QSize size) { surface.setClientSize(size.width(), size.height()); }
    float ScaleWidth() { return surface.ScaleWidth(); }
    float ScaleHeight() { return surface.ScaleHeight(); }
    operator DrawingSurface &() { return surface; }

    RecordingSurface surface;
};

// Random window sizes from tiny to wide and tall, the same on every run.
QList<QSize> randomSizes(std::mt19937 &random, int count)
{
    QList<QSize> sizes{QSize(847, 630)};
    while (sizes.size() < count)
        sizes.append(QSize(1 + int(random() % 2500), 1 + int(random() % 2500)));
    return sizes;
}

}

Q_DECLARE_METATYPE(QList<QSize>)

class WorldWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void afterResizes_data();
    void afterResizes();
    void squareClientReadsEqualMagnitudes_data();
    void squareClientReadsEqualMagnitudes();
    void manyResizesDoNotDrift_data();
    void manyResizesDoNotDrift();
};

void WorldWindowTest::afterResizes_data()
{
    QTest::addColumn<bool>("onRasterSurface");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<double>("top");

    for (const bool raster : {true, false}) {
        const char *surface = raster ? "raster surface" : "recording fake";
        QTest::addRow("%s: designed, made square", surface)
            << raster << QList<QSize>{{847, 630}, {847, 847}} << 15.0;
        QTest::addRow("%s: designed, twice as wide, then square", surface)
            << raster << QList<QSize>{{847, 630}, {1200, 600}, {600, 600}} << 15.0;
        QTest::addRow("%s: designed, 15 units by 11", surface)
            << raster << QList<QSize>{{847, 630}, {1500, 1100}} << 11.0;
        QTest::addRow("%s: designed, square, designed, square again", surface)
            << raster << QList<QSize>{{847, 630}, {630, 630}, {847, 630}, {847, 847}} << 15.0;
    }
}

void WorldWindowTest::afterResizes()
{
    QFETCH(bool, onRasterSurface);
    QFETCH(QList<QSize>, sizes);
    QFETCH(double, top);

    const SceneState scene = onRasterSurface ? afterSizes<OnRasterSurface>(sizes) : afterSizes<OnRecordingSurface>(sizes);
    COMPARE_EXACT(scene.WorldTop, top);
    COMPARE_EXACT(scene.WorldBottom, -top);
}

void WorldWindowTest::squareClientReadsEqualMagnitudes_data()
{
    QTest::addColumn<bool>("onRasterSurface");
    QTest::addRow("raster surface") << true;
    QTest::addRow("recording fake") << false;
}

void WorldWindowTest::squareClientReadsEqualMagnitudes()
{
    QFETCH(bool, onRasterSurface);

    // Whatever sizes came before, a square client area reads as square, as a start at that
    // size reads it: equal magnitudes, the same bits.
    std::mt19937 random(20261219);
    for (int sequence = 0; sequence < 200; ++sequence) {
        const QList<QSize> sizes = randomSizes(random, 1 + int(random() % 12));
        const int side = 1 + int(random() % 2500);
        const auto read = [&](auto &surface) {
            SceneState scene;
            for (const QSize &size : sizes) {
                surface.resize(size);
                scene::Load(scene, surface);
            }
            surface.resize(QSize(side, side));
            return std::pair{std::fabs(surface.ScaleWidth()), std::fabs(surface.ScaleHeight())};
        };
        OnRasterSurface raster;
        OnRecordingSurface recording;
        const auto [width, height] = onRasterSurface ? read(raster) : read(recording);
        QVERIFY2(width == height, qPrintable(QStringLiteral("sequence %1: %2 by %3 units")
                                                 .arg(sequence).arg(double(width), 0, 'g', 9).arg(double(height), 0, 'g', 9)));
    }
}

void WorldWindowTest::manyResizesDoNotDrift_data()
{
    squareClientReadsEqualMagnitudes_data();
}

void WorldWindowTest::manyResizesDoNotDrift()
{
    QFETCH(bool, onRasterSurface);

    // The single-precision arithmetic of the world height rounds on every run, so a resize may
    // land a unit or two in the last place of a float from a start at that size; what matters
    // is that it never builds up.
    // Small steps, as a window dragged by its corner makes them, each rounding a little.
    std::mt19937 random(7);
    QList<QSize> sizes{QSize(847, 630)};
    for (int step = 0; step < 20000; ++step) {
        const QSize last = sizes.last();
        sizes.append(QSize(std::clamp(last.width() + int(random() % 7) - 3, 400, 1200),
                           std::clamp(last.height() + int(random() % 7) - 3, 300, 900)));
    }
    SceneState scene = onRasterSurface ? afterSizes<OnRasterSurface>(sizes) : afterSizes<OnRecordingSurface>(sizes);
    const SceneState fresh = onRasterSurface ? afterSizes<OnRasterSurface>({sizes.last()})
                                             : afterSizes<OnRecordingSurface>({sizes.last()});
    const float top = float(scene.WorldTop);
    const float freshTop = float(fresh.WorldTop);
    QVERIFY2(std::fabs(top - freshTop) <= 4 * (std::nextafter(freshTop, INFINITY) - freshTop),
             qPrintable(QStringLiteral("%1 after the resizes, %2 at the start").arg(double(top), 0, 'g', 9)
                            .arg(double(freshTop), 0, 'g', 9)));
}

QTEST_MAIN(WorldWindowTest)
#include "tst_worldwindow.moc"
