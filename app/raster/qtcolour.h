#pragma once

#include "surface/drawingsurface.h"

#include <QColor>

/// A surface colour as Qt takes it: 0x00BBGGRR holds red in the low byte.
inline QColor toQColor(Colour colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}
