#include "packaging/programicon.h"

QIcon programIcon()
{
    QIcon icon;
    // Every size, so that the window system never scales a small image up on a dense screen.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/pythagoras-%1.png").arg(size), QSize(size, size));
    return icon;
}
