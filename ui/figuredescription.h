#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "scene/scenestate.h"
#include "surface/drawingsurface.h"

namespace ui {

/// The figure in words, in Japanese like the rest of the window, for those who cannot see it:
/// what a screen reader says of the client area and of each vertex and square in it, and of
/// each check box. Built from the same state that the figure is drawn from, never from its
/// pixels. An area is said only where the figure prints it: the boxes are the lesson's reveal.
struct FigureDescription
{
    /// A short name of the whole figure.
    std::string name;
    /// The detail: the vertices' texts, that they lie on one line when they do, and the
    /// squares' texts, each a sentence.
    std::string description;
    /// Vertex 1, 2, 3: its number and grid point, and whether it is outside the world window.
    std::array<std::string, 3> vertices;
    /// The squares in the figure's drawing order: colour and side, and the area as printed
    /// while the box prints it (for any nonzero state) or that it is not shown.
    std::array<std::string, 3> squares;
    /// The areas of the squares in the drawing order, as drawn, for those whose box prints it.
    std::array<std::optional<double>, 3> shownAreas;
    /// What Check1, Check2 and Check3 say of their square: its colour and side, and its area
    /// while the box prints it.
    std::array<std::string, 3> checkBoxes;
};

/// The states of the three check boxes as the figure reads them: 0 clear, 1 checked, 2 greyed.
struct CheckStates
{
    std::int16_t Check1 = 0;
    std::int16_t Check2 = 0;
    std::int16_t Check3 = 0;
    bool operator==(const CheckStates &other) const;
};

/// The figure as the scene holds it now, with the areas computed as the squares print them.
/// Throws RuntimeError as the figure's geometry does.
FigureDescription describeFigure(const SceneState &scene, const CheckStates &checks);

/// All that the words are made from. The same inputs give the same words, which need not be
/// built again.
struct DescriptionInputs
{
    SceneState scene;
    CheckStates checks;
    bool operator==(const DescriptionInputs &other) const { return scene == other.scene && checks == other.checks; }
};

/// Which parts of the words differ between two descriptions: what a screen reader is to be
/// told after a change, and nothing that stayed as it was.
struct FigureChanges
{
    std::array<bool, 3> vertexNames{};
    /// In the drawing order, as FigureDescription::squares.
    std::array<bool, 3> squareNames{};
    std::array<bool, 3> squareValues{};
    bool description = false;
    /// Check1, Check2, Check3.
    std::array<bool, 3> checkBoxDescriptions{};
};

/// The inputs as they stand: the scene and the boxes' states as the surface reports them.
DescriptionInputs descriptionInputs(const SceneState &scene, DrawingSurface &surface);

FigureChanges changesBetween(const FigureDescription &before, const FigureDescription &after);

}
