#pragma once

#include "surface/drawingsettings.h"
#include "surface/drawingsurface.h"
#include "surface/userscale.h"

#include <cstdint>

namespace surface {

/// What the window's surfaces do alike: the user scale over the client area and the drawing
/// settings, which the operations that draw read. Each front end's surface draws on its
/// platform and knows the size of its client area; this keeps the rest.
class SettingsSurface : public DrawingSurface
{
public:
    void Scale(float left, float top, float right, float bottom) override;
    float ScaleWidth() override;
    float ScaleHeight() override;
    void AutoRedraw(bool on) override;
    void DrawWidth(std::int16_t pixels) override;
    void DrawStyle(std::int16_t style) override;
    void FontSize(float points) override;
    void CurrentX(float x) override;
    void CurrentY(float y) override;
    Colour PaletteColour(std::int16_t index) override;

protected:
    /// The client area in logical pixels, which the user scale maps.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;

    UserScale m_scale;
    DrawingSettings m_settings;
};

}
