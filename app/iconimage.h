#pragma once

#include <QtGlobal>

#include <cstddef>

/// One size of the window icon: its pixels as premultiplied 0xAARRGGBB, row by row, made at
/// build time from the committed image of that size, so that no image decoder is loaded at
/// start.
struct IconImage
{
    int size;
    const quint32 *pixels;
};

/// The window icon's images, smallest first.
extern const IconImage windowIconImages[];
extern const std::size_t windowIconImageCount;
