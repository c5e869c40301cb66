#pragma once

class DrawingSurface;
struct SceneState;

namespace scene {

/// The scene initialiser, run as the window's Load handler and again by every resize:
/// computes the world window for the client area's shape, sets the surface's scale and
/// background, ends any drag and puts the starting triangle in place. Draws nothing.
///
/// Throws RuntimeError; every point at which it can fail lies before the vertices are set.
void Load(SceneState &scene, DrawingSurface &surface);

}
