#include "app/form1.h"
#include "app/programfonts.h"
#include "surfaceprobe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

/// The program's own font configuration, made as the program makes it, before Qt starts:
/// the window as the machine's fonts draw it, knowing no face but the window's own.
class ProgramFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheWindowsFaceIsKnown();
    void windowLooksAsUnderTheMachinesFonts();
    void textOutsideTheFaceShowsItsMissingGlyph_data();
    void textOutsideTheFaceShowsItsMissingGlyph();
    void noControlTakesAnInputMethod();
};

void ProgramFontsTest::onlyTheWindowsFaceIsKnown()
{
    // CTest names a configuration of Latin fonts in FONTCONFIG_FILE: it has no say.
    QVERIFY(!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"));
    Form1 form;
    // Qt adds the generic families, which fontconfig resolves: all to the window's face.
    for (const QString &family : QFontDatabase::families())
        QCOMPARE(QFontInfo(QFont(family)).family(), QStringLiteral("Pythagoras Gothic"));
    // What Qt's own dialogs would take: the application's font matches the window's face.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Pythagoras Gothic"));
}

void ProgramFontsTest::windowLooksAsUnderTheMachinesFonts()
{
    const QString picturePath = qEnvironmentVariable("PYTHAGORAS_PICTURE");
    const QImage kept(picturePath);
    QVERIFY2(!kept.isNull(), qPrintable(picturePath + QStringLiteral(" is missing: run through CTest")));

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const FormControls &controls = form.controls();
    for (QCheckBox *box : {controls.Check1, controls.Check2, controls.Check3})
        box->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!SurfaceProbe::repaintPending(form.surface()), 1000);
    QCOMPARE(form.grab().toImage().convertToFormat(QImage::Format_RGB32), kept.convertToFormat(QImage::Format_RGB32));
}

void ProgramFontsTest::textOutsideTheFaceShowsItsMissingGlyph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("a message box's button") << QStringLiteral("OK");
    QTest::addRow("a kanji the window never shows") << QStringLiteral("漢");
}

// No other face is searched for a character the window's face lacks, where the machine's
// configuration would find one: it takes the face's missing glyph, or, for a letter of
// English, the face's glyph with no outline; either is blank. So a message box of Qt's,
// which the program never shows, would show its icon and no words.
void ProgramFontsTest::textOutsideTheFaceShowsItsMissingGlyph()
{
    QFETCH(QString, text);
    Form1 form;
    QMessageBox box(QMessageBox::Warning, form.windowTitle(), text, QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRawFont face = QRawFont::fromFont(box.font());
    QCOMPARE(face.familyName(), QStringLiteral("Pythagoras Gothic"));
    for (quint32 glyph : face.glyphIndexesForString(text))
        QVERIFY(face.pathForGlyph(glyph).isEmpty());
}

// An input method composes text only in a control that takes it, and would draw it in the
// control's face: the window has none, so it never needs a face of the machine's.
void ProgramFontsTest::noControlTakesAnInputMethod()
{
    Form1 form;
    for (const QWidget *control : form.findChildren<QWidget *>())
        QVERIFY2(!control->testAttribute(Qt::WA_InputMethodEnabled), qPrintable(control->objectName()));
}

int main(int argc, char *argv[])
{
    useProgramFontConfiguration();
    QApplication application(argc, argv);
    ProgramFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programfonts.moc"
