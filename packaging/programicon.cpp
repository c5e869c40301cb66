#include "packaging/programicon.h"

QIcon programIcon()
{
    QIcon icon;
    // The sizes whose images the build embeds: every size that Qt hands the window system,
    // so that a small image is never scaled up on a dense screen. Each one is read at start.
    for (int size : {PYTHAGORAS_WINDOW_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/pythagoras-%1.png").arg(size), QSize(size, size));
    return icon;
}
