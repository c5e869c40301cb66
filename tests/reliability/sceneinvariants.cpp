/*
 * Tests a scene against a fixed sequence of rules and words the first broken one, with the
 * offending values. The client size matters only to the last rule, which ties the world's height
 * to the window's shape.
 */
#include "sceneinvariants.h"

#include "scene/scenestate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Seventeen significant digits tell any two doubles apart; the longest such text has 24 characters
// and fits the buffer.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}

std::optional<std::string> sceneViolation(const SceneState &scene, int clientWidth, int clientHeight)
{
    const std::pair<const char *, double> vertices[] = {{"X1", scene.X1}, {"Y1", scene.Y1}, {"X2", scene.X2},
                                                        {"Y2", scene.Y2}, {"X3", scene.X3}, {"Y3", scene.Y3}};
    // floor leaves infinity equal to itself, so isfinite is needed to catch it.
    for (const auto &[name, value] : vertices)
        if (!std::isfinite(value) || std::floor(value) != value)
            return std::string("scene: ") + name + " is " + number(value) + ", not a whole number";
    if (scene.DragMode != DragModes::Idle && scene.DragMode != DragModes::Dragging)
        return "scene: DragMode is " + std::to_string(scene.DragMode);
    if (scene.DragVertex < 0 || scene.DragVertex > 3 || (scene.DragMode == DragModes::Dragging && scene.DragVertex == 0))
        return "scene: DragVertex is " + std::to_string(scene.DragVertex) + " with DragMode "
               + std::to_string(scene.DragMode);
    if (scene.WorldLeft != -15 || scene.WorldRight != 15)
        return "scene: the world runs from " + number(scene.WorldLeft) + " to " + number(scene.WorldRight) + " in x";
    // Negating the whole condition makes NaN fail as well. A top of 0 is allowed, as a client area
    // of no height gives it.
    if (!(scene.WorldBottom == -scene.WorldTop && scene.WorldTop >= 0))
        return "scene: the world runs from " + number(scene.WorldBottom) + " to " + number(scene.WorldTop) + " in y";
    if (clientWidth <= 0)
        return std::nullopt;
    // Grid cells are squares: the world's height follows the client area's shape. Single
    // precision in the initialiser, compounded over many resizes, stays well inside 1e-4.
    const double expected = 30.0 * clientHeight / clientWidth;
    const double height = scene.WorldTop - scene.WorldBottom;
    // At 240x180 the expected height is 22.5 and the tolerance 0.00225; below a height of 1 the
    // tolerance stays at 1e-4.
    if (std::fabs(height - expected) > 1e-4 * std::max(1.0, expected))
        return "scene: the world is " + number(height) + " units high over a " + std::to_string(clientWidth) + "x"
               + std::to_string(clientHeight) + " client area, not " + number(expected);
    return std::nullopt;
}
