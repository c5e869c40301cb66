#include "app/formcontrols.h"

#include "app/raster/qtcolour.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

const QString programFace = QStringLiteral("Pythagoras Gothic");

// The program's own face, a subset of IPA P Gothic, which stands in for the designed Japanese
// Gothic: it holds every character the window shows, so the system's fonts are not searched.
void loadProgramFace()
{
    static const bool loaded = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/pythagorasgothic.ttf")) != -1;
    if (!loaded)
        qWarning("pythagoras: the window's face could not be loaded; the system's fonts stand in for it");
}

QFont gothic(const ui::ControlFont &design)
{
    QFont font(programFace);
    font.setStyleHint(QFont::SansSerif);
    // Pixel sizes, as designed at 96 dots per inch: the controls' boxes are fixed in pixels.
    font.setPixelSize(design.pixelSize);
    font.setWeight(design.bold ? QFont::Bold : QFont::Normal);
    return font;
}

QRect rect(const ui::ControlBox &box)
{
    return QRect(box.left, box.top, box.width, box.height);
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

QCheckBox *checkBox(QWidget &form, const ui::CheckBoxDesign &design)
{
    auto *box = new QCheckBox(QString::fromStdString(ui::checkBoxCaption(design.box)), &form);
    box->setGeometry(rect(design.place));
    box->setFont(gothic(ui::CheckBoxFont));
    fillBackground(*box, toQColor(design.tint));
    // A press beside the indicator or caption would otherwise reach the window.
    box->setAttribute(Qt::WA_NoMousePropagation);
    return box;
}

}

FormControls buildFormControls(QWidget &form)
{
    loadProgramFace();
    const QString title = QString::fromUtf8(ui::WindowTitle);
    form.setWindowTitle(title);
    form.setFont(gothic(ui::WindowFont));
    form.resize(ui::DesignedClientWidth, ui::DesignedClientHeight);

    FormControls controls;
    // Created in tab order, so that Tab runs Check1, Check2, Check3 and round again.
    controls.Check1 = checkBox(form, ui::CheckBoxes[0]);
    controls.Check2 = checkBox(form, ui::CheckBoxes[1]);
    controls.Check3 = checkBox(form, ui::CheckBoxes[2]);
    QWidget::setTabOrder(controls.Check1, controls.Check2);
    QWidget::setTabOrder(controls.Check2, controls.Check3);

    controls.Label2 = label(form, QString::fromUtf8(ui::Label2Text), rect(ui::Label2Box));
    const QFont titleFont = gothic(ui::Label1Font);
    QRect titleBox = rect(ui::Label1Box);
    const int titleHeight =
        QFontMetrics(titleFont).boundingRect(QRect(0, 0, titleBox.width(), 100), Qt::TextWordWrap, title).height();
    titleBox.setHeight(std::max(titleBox.height(), titleHeight));
    controls.Label1 = label(form, title, titleBox);
    controls.Label1->setFont(titleFont);
    fillBackground(*controls.Label1, toQColor(ui::Label1Background));

    controls.Check1->setFocus();
    return controls;
}
