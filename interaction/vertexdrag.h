#pragma once

#include <cstdint>
#include <optional>

class DrawingSurface;
struct SceneState;

namespace interaction {

/// A pointer coordinate rounded to the nearest whole number; halfway goes up.
double Snap(float v);

/// The vertex, 1, 2 or 3, that a press at the pointer picks: the first within 1 unit of it,
/// exactly 1 unit being a miss; none when no vertex is that near. Throws the floating-point
/// RuntimeError for a pointer that gives no distance.
std::optional<std::int16_t> pickedVertex(const SceneState &scene, float x, float y);

/// A press that picks a vertex starts dragging it
/// and moves it onto the grid point nearest the pointer. A press during a drag ends it.
/// Button and modifiers do not matter, so the handlers take only the pointer, in world units.
void MouseDown(SceneState &scene, DrawingSurface &surface, float x, float y);

/// While dragging, a pointer more than 1 unit from the dragged vertex moves it onto the
/// grid point nearest the pointer and redraws the figure.
void MouseMove(SceneState &scene, DrawingSurface &surface, float x, float y);

/// Ends the drag; the vertex stays where the last drag step put it.
void MouseUp(SceneState &scene);

}
