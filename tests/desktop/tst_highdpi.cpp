#include "app/form1.h"
#include "surfaceprobe.h"
#include "app/raster/rastersurface.h"

#include <QTest>
#include <QWidget>

namespace {

/// How much of each kind of pixel an image of black or coloured drawing on clear holds.
struct Coverage
{
    double ink = 0;   ///< the sum of all alpha, in whole pixels
    int touched = 0;  ///< pixels with any alpha
    int partial = 0;  ///< pixels with some but not full alpha: a text's smoothed fringe

    /// The share of the drawing that is fringe: an image drawn at twice the density has
    /// half the fringe of the same image drawn at 1x and scaled up.
    double fringe() const { return touched ? double(partial) / touched : 0; }
};

Coverage coverage(const QImage &image, const QRect &area)
{
    Coverage result;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            result.ink += alpha / 255.0;
            result.touched += alpha > 0;
            result.partial += alpha > 0 && alpha < 255;
        }
    }
    return result;
}

QPoint toDevice(Form1 &form, double x, double y)
{
    return (form.surface().worldToLogical(x, y) * form.devicePixelRatioF()).toPoint();
}

}

/// With the screen scale at 2, the figure must be drawn at the screen's own density,
/// not drawn at 1x and scaled up.
class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void layersHaveTheScreensDensity();
    void widePenIsTwiceAsManyDevicePixels_data();
    void widePenIsTwiceAsManyDevicePixels();
    void textIsSharperThanAnUpscale_data();
    void textIsSharperThanAnUpscale();
};

void HighDpiTest::layersHaveTheScreensDensity()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.devicePixelRatioF(), 2.0);
    for (const QImage &layer : {SurfaceProbe::persistentLayer(form.surface()), SurfaceProbe::transientLayer(form.surface())}) {
        QCOMPARE(layer.size(), QSize(2 * 847, 2 * 630));
        QCOMPARE(layer.devicePixelRatio(), 2.0);
    }
}

void HighDpiTest::widePenIsTwiceAsManyDevicePixels_data()
{
    QTest::addColumn<QPointF>("onSide");
    QTest::addColumn<bool>("acrossIsHorizontal");
    QTest::addColumn<QRgb>("colour");

    // Midway along each leg of the starting triangle, away from corners and other lines.
    QTest::addRow("vertical green side 1-2") << QPointF(-4, 0.5) << true << qRgb(0, 255, 0);
    QTest::addRow("horizontal blue side 2-3") << QPointF(-0.5, -2) << false << qRgb(0, 0, 255);
}

void HighDpiTest::widePenIsTwiceAsManyDevicePixels()
{
    QFETCH(QPointF, onSide);
    QFETCH(bool, acrossIsHorizontal);
    QFETCH(QRgb, colour);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage &layer = SurfaceProbe::transientLayer(form.surface());

    // A strip 60 device pixels long across the side, one pixel thick.
    const QPoint centre = toDevice(form, onSide.x(), onSide.y());
    const QRect strip = acrossIsHorizontal ? QRect(centre.x() - 30, centre.y(), 61, 1)
                                           : QRect(centre.x(), centre.y() - 30, 1, 61);
    const Coverage across = coverage(layer, strip);

    // Lines are not smoothed: the 10-pixel pen covers exactly 20 whole device pixels, where a
    // 1x line scaled up would cover 20 with blurred edges or 22.
    QCOMPARE(across.ink, 20.0);
    QCOMPARE(across.partial, 0);
    QCOMPARE(layer.pixel(centre), colour);
}

void HighDpiTest::textIsSharperThanAnUpscale_data()
{
    QTest::addColumn<Qt::TransformationMode>("upscale");

    QTest::addRow("nearest neighbour") << Qt::FastTransformation;
    QTest::addRow("bilinear") << Qt::SmoothTransformation;
}

void HighDpiTest::textIsSharperThanAnUpscale()
{
    QFETCH(Qt::TransformationMode, upscale);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const SceneState &scene = form.scene();
    const auto printArea = [&](DrawingSurface &surface) {
        surface.CurrentX(-1.5f);
        surface.CurrentY(-4.4f);
        surface.Print("49");
    };
    // The window's transient layer holds the triangle; Cls leaves it clear for the text.
    form.surface().Cls();
    printArea(form.surface());
    const QImage &dense = SurfaceProbe::transientLayer(form.surface());

    // The same text through the same surface code at 1x, in the window's font and units.
    QWidget client;
    client.setFont(form.font());
    client.resize(form.size());
    RasterSurface reference(client);
    reference.resize(form.size(), 1);
    reference.Scale(float(scene.WorldLeft), float(scene.WorldTop), float(scene.WorldRight),
                    float(scene.WorldBottom));
    reference.AutoRedraw(false);
    reference.FontSize(40);
    printArea(reference);
    const QImage upscaled = SurfaceProbe::transientLayer(reference).scaled(dense.size(), Qt::IgnoreAspectRatio, upscale);

    const Coverage sharp = coverage(dense, dense.rect());
    const Coverage blurred = coverage(upscaled, upscaled.rect());
    const QString figures = QStringLiteral("ink %1 vs %2, fringe %3 vs %4")
                                .arg(sharp.ink).arg(blurred.ink).arg(sharp.fringe()).arg(blurred.fringe());
    // The same text at the same size: the ink agrees within what hinting moves at either density.
    QVERIFY2(qAbs(sharp.ink / blurred.ink - 1) < 0.1, qPrintable(figures));
    // Drawn at 2x its smoothed fringe is about one device pixel wide, where an upscale's is
    // two or more; 0.7 leaves room for the glyphs' curves.
    QVERIFY2(sharp.fringe() < 0.7 * blurred.fringe(), qPrintable(figures));
}

QTEST_MAIN(HighDpiTest)
#include "tst_highdpi.moc"
