#pragma once

#include <cstdint>

class DrawingSurface;
struct SceneState;

namespace interaction {

/// A pointer coordinate rounded to the nearest whole number; halfway goes up.
double Snap(float v);

/// A press within 1 unit of a vertex (tried 1, 2, 3; the first wins) starts dragging it
/// and moves it onto the grid point nearest the pointer. A press during a drag ends it.
/// Button and modifiers do not matter, so the handlers take only the pointer, in world units.
void MouseDown(SceneState &scene, DrawingSurface &surface, float x, float y);

/// While dragging, a pointer more than 1 unit from the dragged vertex moves it onto the
/// grid point nearest the pointer and redraws the figure.
void MouseMove(SceneState &scene, DrawingSurface &surface, float x, float y);

/// Ends the drag; the vertex stays where the last drag step put it.
void MouseUp(SceneState &scene);

}
