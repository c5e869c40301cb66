#include "scene/scenestate.h"

// A field added to the scene and not compared here would make two different scenes equal.
static_assert(sizeof(SceneState) == 12 * sizeof(double), "SceneState::operator== compares every field");

bool SceneState::operator==(const SceneState &other) const
{
    return WorldLeft == other.WorldLeft && WorldRight == other.WorldRight && WorldBottom == other.WorldBottom
           && WorldTop == other.WorldTop && DragMode == other.DragMode && DragVertex == other.DragVertex
           && Pi == other.Pi && X1 == other.X1 && X2 == other.X2 && X3 == other.X3 && Y1 == other.Y1
           && Y2 == other.Y2 && Y3 == other.Y3;
}
