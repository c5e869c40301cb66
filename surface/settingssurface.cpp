/*
 * Forwards scale calls to m_scale, along with the client size the derived class reports, and
 * drawing settings to m_settings.
 */
#include "surface/settingssurface.h"

#include "surface/palette.h"

namespace surface {

void SettingsSurface::Scale(float left, float top, float right, float bottom)
{
    // The client size at this call fixes the units: 0 to 10 across 100 pixels gives 0.1, so
    // ScaleWidth returns 20 after widening to 200.
    m_scale.set(left, top, right, bottom, clientWidth(), clientHeight());
}

float SettingsSurface::ScaleWidth()
{
    return float(m_scale.width(clientWidth()));
}

float SettingsSurface::ScaleHeight()
{
    // Negative while the scale in force has bottom less than top, as with y pointing up.
    return float(m_scale.height(clientHeight()));
}

void SettingsSurface::AutoRedraw(bool on)
{
    m_settings.setAutoRedraw(on);
}

void SettingsSurface::DrawWidth(std::int16_t pixels)
{
    m_settings.setDrawWidth(pixels);
}

void SettingsSurface::DrawStyle(std::int16_t style)
{
    m_settings.setDrawStyle(style);
}

void SettingsSurface::FontSize(float points)
{
    m_settings.setFontSize(points);
}

void SettingsSurface::CurrentX(float x)
{
    m_settings.setCurrentX(x);
}

void SettingsSurface::CurrentY(float y)
{
    m_settings.setCurrentY(y);
}

Colour SettingsSurface::PaletteColour(std::int16_t index)
{
    return paletteColour(index);
}

}
