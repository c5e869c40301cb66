#pragma once

namespace surface {

/// A client area's user scale: where its top-left corner lies in user units and how large a
/// pixel is in them. Units keep their size when the client area changes, until the next set.
class UserScale
{
public:
    /// Maps a client area of that many pixels onto the rectangle from (left, top) to
    /// (right, bottom). When an axis cannot give a unit (an empty axis, or a client area of
    /// no extent), both units stay as they were: one new unit beside an old one would make
    /// the next resize read the client area's shape wrongly, and grid cells would not be square.
    /// Units of both axes that agree to single precision become one, the width's.
    void set(double left, double top, double right, double bottom, int clientWidth, int clientHeight);

    /// The client area's size in user units.
    double width(int clientWidth) const { return clientWidth * m_unitWidth; }
    double height(int clientHeight) const { return clientHeight * m_unitHeight; }

    double toUserX(double pixelX) const { return m_left + pixelX * m_unitWidth; }
    double toUserY(double pixelY) const { return m_top + pixelY * m_unitHeight; }
    double toPixelX(double x) const { return (x - m_left) / m_unitWidth; }
    double toPixelY(double y) const { return (y - m_top) / m_unitHeight; }

private:
    // Before any scale, the unit is the pixel.
    double m_left = 0;
    double m_top = 0;
    double m_unitWidth = 1;
    double m_unitHeight = 1;
};

}
