#include "app/form1.h"
#include "packaging/programicon.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pythagoras"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setWindowIcon(programIcon());

    Form1 form;
    form.show();
    return QApplication::exec();
}
