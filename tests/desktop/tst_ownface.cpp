#include "app/form1.h"
#include "surfaceprobe.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

/// The window with all areas shown, as the machine's fonts let it look. CTest runs it twice:
/// once as the machine is, keeping the picture, and once with a font configuration that holds
/// Latin fonts only, comparing with the picture kept: the window brings its own face.
class OwnFaceTest : public QObject
{
    Q_OBJECT

private slots:
    void windowLooksTheSameWhateverFontsThereAre();
};

void OwnFaceTest::windowLooksTheSameWhateverFontsThereAre()
{
    const QString picturePath = qEnvironmentVariable("PYTHAGORAS_PICTURE");
    const QString mode = qEnvironmentVariable("PYTHAGORAS_PICTURE_MODE");
    QVERIFY2(!picturePath.isEmpty() && (mode == QLatin1String("keep") || mode == QLatin1String("compare")),
             "run through CTest, which says where the picture goes and what to do with it");

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const FormControls &controls = form.controls();
    for (QCheckBox *box : {controls.Check1, controls.Check2, controls.Check3})
        box->setChecked(true);
    for (QWidget *control : std::initializer_list<QWidget *>{controls.Label1, controls.Label2, controls.Check1})
        QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Pythagoras Gothic"));

    QTRY_VERIFY_WITH_TIMEOUT(!SurfaceProbe::repaintPending(form.surface()), 1000);
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (mode == QLatin1String("keep")) {
        QVERIFY(picture.save(picturePath));
        return;
    }
    // The configuration under test holds no Japanese face but, at most, the window's own.
    QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    japanese.removeAll(QStringLiteral("Pythagoras Gothic"));
    QVERIFY2(japanese.isEmpty(), qPrintable(QStringLiteral("Japanese faces: ") + japanese.join(QStringLiteral(", "))));
    const QImage kept(picturePath);
    QVERIFY2(!kept.isNull(), qPrintable(picturePath + QStringLiteral(" is missing")));
    QCOMPARE(picture, kept.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(OwnFaceTest)
#include "tst_ownface.moc"
