#include "app/programicon.h"
#include "app/iconimage.h"

#include <QImage>
#include <QPixmap>

QIcon programIcon()
{
    QIcon icon;
    // Every size that Qt hands the window system, so that a small image is never scaled up
    // on a dense screen; given as pixels, so that no image plugin is looked for at start.
    for (std::size_t i = 0; i < windowIconImageCount; ++i) {
        const IconImage &image = windowIconImages[i];
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels), image.size,
                                                 image.size, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}
