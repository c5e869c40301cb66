#pragma once

#include <optional>
#include <string>

struct SceneState;

/// What must hold of the scene after any event, whatever the events were: vertices on grid
/// points, a known drag mode with a vertex while dragging, the world 30 units across centred
/// on the origin, and square grid cells for the client area of that shape that the world
/// window was last computed for (no check of the height for a client area of no width).
/// The first that fails, said in words; none when all hold.
std::optional<std::string> sceneViolation(const SceneState &scene, int clientWidth, int clientHeight);
