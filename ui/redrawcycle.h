#pragma once

class DrawingSurface;
struct SceneState;

namespace ui {

/// The full redraw, run as the window's Activate handler: the dotted grid into the
/// persistent layer, then the triangle and its squares into the transient layer. It leaves
/// the settings that all later drawing uses: transient layer, 10-pixel pen, font size 40.
void Activate(SceneState &scene, DrawingSurface &surface);

/// The Resize handler: recomputes the world window for the new client area while keeping
/// the triangle, and runs the full redraw. Ends any drag.
void Resize(SceneState &scene, DrawingSurface &surface);

/// The Click handler of every check box: the squares anew, with the areas the boxes select.
void Click(SceneState &scene, DrawingSurface &surface);

}
