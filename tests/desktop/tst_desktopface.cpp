#include <QFile>
#include <QRawFont>
#include <QTest>

/// The Linux program's face against the page's, which it is with the letters of English.
class DesktopFaceTest : public QObject
{
    Q_OBJECT

private slots:
    void glyphsDrawAsInThePagesFace_data();
    void glyphsDrawAsInThePagesFace();
};

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

void DesktopFaceTest::glyphsDrawAsInThePagesFace_data()
{
    QTest::addColumn<qreal>("pixelSize");
    QTest::addRow("the instruction, 11 pixels") << 11.0;
    QTest::addRow("the boxes' captions, 19 pixels") << 19.0;
    QTest::addRow("the title, 21 pixels") << 21.0;
    QTest::addRow("the areas, 40 points at 96 dots per inch") << 160.0 / 3;
}

// The letters are in the face only for fontconfig to list it as writing Latin. With outlines,
// FreeType's light hinting, which the program's font configuration asks for (Qt's vertical
// hinting), would take the heights of Latin letters from them and align the digits to those.
void DesktopFaceTest::glyphsDrawAsInThePagesFace()
{
    QFETCH(qreal, pixelSize);
    const QRawFont desktop(contents(QStringLiteral(":/fonts/pythagorasgothic.ttf")), pixelSize,
                           QFont::PreferVerticalHinting);
    const QRawFont page(contents(QStringLiteral(":/pageface/pythagorasgothic.ttf")), pixelSize,
                        QFont::PreferVerticalHinting);
    QVERIFY(desktop.isValid());
    QVERIFY(page.isValid());

    QString shown;
    for (char16_t character = 0x21; character < 0xFFFF; ++character) {
        if (!QChar::isSurrogate(character) && page.supportsCharacter(QChar(character)))
            shown += QChar(character);
    }
    QVERIFY(shown.size() > 10);
    const QList<quint32> desktopGlyphs = desktop.glyphIndexesForString(shown);
    const QList<quint32> pageGlyphs = page.glyphIndexesForString(shown);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY2(desktop.alphaMapForGlyph(desktopGlyphs[i]) == page.alphaMapForGlyph(pageGlyphs[i]),
                 qPrintable(shown.mid(i, 1)));
    }
}

QTEST_MAIN(DesktopFaceTest)
#include "tst_desktopface.moc"
