#pragma once

#include <cstdint>

class DrawingSurface;
struct SceneState;

namespace ui {

/// The pen of the triangle and its squares, in pixels; half of it lies outside their corners.
inline constexpr std::int16_t FigurePenWidth = 10;

/// The full redraw, run as the window's Activate handler: the dotted grid into the
/// persistent layer, then the triangle and its squares into the transient layer. It leaves
/// the settings that all later drawing uses: transient layer, the figure's pen, font size 40.
void Activate(SceneState &scene, DrawingSurface &surface);

/// The Resize handler: recomputes the world window for the new client area while keeping
/// the triangle, and runs the full redraw. Ends any drag.
void Resize(SceneState &scene, DrawingSurface &surface);

/// The Click handler of every check box: the squares anew, with the areas the boxes select.
void Click(SceneState &scene, DrawingSurface &surface);

}
