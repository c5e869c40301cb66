#pragma once

#include <array>
#include <cstdint>
#include <string>

struct SceneState;

namespace ui {

/// The figure in words, in Japanese like the rest of the window, for those who cannot see it:
/// what a screen reader says of the client area and of each vertex and square in it. Built
/// from the same state that the figure is drawn from, never from its pixels.
struct FigureDescription
{
    /// A short name of the whole figure.
    std::string name;
    /// The detail: the three vertices as grid points (a vertex outside the visible world
    /// window said to be outside), that they lie on one line when they do, the three
    /// squares' areas, and which areas are shown: the vertices' and the squares' texts below,
    /// each a sentence.
    std::string description;
    /// Vertex 1, 2, 3: its number and grid point, and whether it is outside the window.
    std::array<std::string, 3> vertices;
    /// The squares in the order the figure draws them, blue on side 2-3, green on 1-2, red on
    /// 3-1: colour, side and area, and whether the area is shown, as it is for any nonzero
    /// state of its box.
    std::array<std::string, 3> squares;
};

/// The states of the three check boxes as the figure reads them: 0 clear, 1 checked, 2 greyed.
struct CheckStates
{
    std::int16_t Check1 = 0;
    std::int16_t Check2 = 0;
    std::int16_t Check3 = 0;
};

/// The figure as the scene holds it now, with the areas computed as the squares print them.
FigureDescription describeFigure(const SceneState &scene, const CheckStates &checks);

/// All that the words are made from: the world window, the orientation constant, the
/// vertices and the boxes. The same inputs give the same words, which need not be built again.
struct DescriptionInputs
{
    std::array<double, 11> scene;
    CheckStates checks;
    bool operator==(const DescriptionInputs &other) const;
};

DescriptionInputs descriptionInputs(const SceneState &scene, const CheckStates &checks);

}
