#pragma once

#include <cstdint>

/// Everything behind the window: the world window, the triangle, the drag state and Pi.
/// All zero until the scene initialiser first runs.
struct SceneState
{
    double WorldLeft = 0;
    double WorldRight = 0;
    double WorldBottom = 0;
    double WorldTop = 0;
    std::int16_t DragMode = 0;   ///< 1 idle, 2 dragging
    std::int16_t DragVertex = 0; ///< 1, 2 or 3 once a vertex was picked
    double Pi = 0;
    double X1 = 0;
    double X2 = 0;
    double X3 = 0;
    double Y1 = 0;
    double Y2 = 0;
    double Y3 = 0;

    /// Every field alike; the one comparison of scenes that the program and its tests use.
    bool operator==(const SceneState &other) const;
    bool operator!=(const SceneState &other) const { return !(*this == other); }
};

namespace DragModes {
inline constexpr std::int16_t Idle = 1;
inline constexpr std::int16_t Dragging = 2;
}
