#include "app/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pythagoras"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));

    Form1 form;
    form.show();
    return QApplication::exec();
}
