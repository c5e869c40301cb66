#include "app/formcontrols.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

const QString title = QStringLiteral("三角形の辺の上にできる正方形の面積の比較");

const QString programFace = QStringLiteral("Pythagoras Gothic");

// The program's own face, a subset of IPA P Gothic, which stands in for the designed Japanese
// Gothic: it holds every character the window shows, so the system's fonts are not searched.
void loadProgramFace()
{
    static const bool loaded = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/pythagorasgothic.ttf")) != -1;
    if (!loaded)
        qWarning("pythagoras: the window's face could not be loaded; the system's fonts stand in for it");
}

QFont gothic(int pixelSize, QFont::Weight weight)
{
    QFont font(programFace);
    font.setStyleHint(QFont::SansSerif);
    // Pixel sizes, as designed at 96 dots per inch: the controls' boxes are fixed in pixels.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The designed backgrounds are light whatever the desktop's theme; their texts take the
// designed system's default text colour, black, so that a dark theme's white text on them
// does not vanish.
void fillBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    // Check boxes fill with the button role by default; the tint is the window role's.
    widget.setBackgroundRole(QPalette::Window);
    widget.setAutoFillBackground(true);
}

QLabel *label(QWidget &form, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, &form);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    // A press on a label belongs to it: a vertex under it cannot be picked there.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

QCheckBox *checkBox(QWidget &form, const QString &caption, int top, const QColor &tint)
{
    auto *box = new QCheckBox(caption, &form);
    box->setGeometry(8, top, 121, 25);
    box->setFont(gothic(19, QFont::Normal));
    fillBackground(*box, tint);
    // A press beside the indicator or caption would otherwise reach the window.
    box->setAttribute(Qt::WA_NoMousePropagation);
    return box;
}

}

FormControls buildFormControls(QWidget &form)
{
    loadProgramFace();
    form.setWindowTitle(title);
    // The window's own font, which the instruction label and the area texts use: the
    // Gothic face at 11 pixels, so that the instruction wraps into two lines within its box.
    form.setFont(gothic(11, QFont::Normal));
    form.resize(DesignedClientWidth, DesignedClientHeight);

    FormControls controls;
    // Created in tab order, so that Tab runs Check1, Check2, Check3 and round again.
    controls.Check1 = checkBox(form, QStringLiteral("赤の正方形"), 80, QColor(255, 192, 192));
    controls.Check2 = checkBox(form, QStringLiteral("緑の正方形"), 112, QColor(192, 255, 192));
    controls.Check3 = checkBox(form, QStringLiteral("青の正方形"), 144, QColor(192, 255, 255));
    QWidget::setTabOrder(controls.Check1, controls.Check2);
    QWidget::setTabOrder(controls.Check2, controls.Check3);

    controls.Label2 = label(form, QStringLiteral("面積を表示したいものにチェックを入れる"), QRect(8, 48, 129, 25));
    // The title label's designed height is that of one line of the designed face; it grows
    // to the line height of the face that stands in for it.
    const QFont titleFont = gothic(21, QFont::Bold);
    const int titleHeight = QFontMetrics(titleFont).boundingRect(QRect(0, 0, 431, 100), Qt::TextWordWrap, title).height();
    controls.Label1 = label(form, title, QRect(8, 8, 431, std::max(21, titleHeight)));
    controls.Label1->setFont(titleFont);
    fillBackground(*controls.Label1, Qt::white);

    controls.Check1->setFocus();
    return controls;
}
