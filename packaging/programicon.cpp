#include "packaging/programicon.h"

QIcon programIcon()
{
    QIcon icon;
    // Every size that Qt hands the window system, which takes none above 128, so that a
    // small image is never scaled up on a dense screen. Each one is read at start; the
    // 256 image serves the installed desktop theme only.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/pythagoras-%1.png").arg(size), QSize(size, size));
    return icon;
}
