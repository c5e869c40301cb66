// The page is the window: these are its events, as the page's script raises them, each run
// inside the event boundary so that no error of the program ever reaches JavaScript.

#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "ui/formdesign.h"
#include "ui/eventboundary.h"
#include "ui/figuredescription.h"
#include "ui/redrawcycle.h"
#include "web/canvassurface.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

extern "C" {
/// Hands one text of the figure in words as it is now to the page's script (figuretext.js),
/// which puts it where a screen reader finds it. The texts are numbered as tellFigure orders
/// them.
void figureText(std::int32_t text, const char *utf8);
}

namespace {

/// The figure in words that the page's script was last given, and what it was made from.
struct Told
{
    ui::DescriptionInputs inputs;
    ui::FigureDescription words;
};

/// The window: owns the scene and the surface for the page's whole life, and what it last
/// told of the figure in words.
struct Form1
{
    SceneState scene;
    CanvasSurface surface;
    std::optional<Told> told;
};

Form1 form;

/// Gives the page's script the texts that changed, numbered as the page holds them: the
/// figure's name, its description, then the spoken list's items, vertices 1 to 3 and the
/// squares in the order the figure draws them, then what Check1 to Check3 say of their square.
/// The figure's name is the same whatever it shows: it is told with the first words alone.
void tellFigure(const ui::FigureDescription &words, const ui::FigureChanges &changes, bool first)
{
    std::int32_t index = 0;
    const auto tell = [&](const std::string &text, bool changed) {
        if (changed)
            figureText(index, text.c_str());
        ++index;
    };
    tell(words.name, first);
    tell(words.description, changes.description);
    for (std::size_t i = 0; i < words.vertices.size(); ++i)
        tell(words.vertices[i], changes.vertexNames[i]);
    for (std::size_t i = 0; i < words.squares.size(); ++i)
        tell(words.squares[i], changes.squareNames[i]);
    for (std::size_t i = 0; i < words.checkBoxes.size(); ++i)
        tell(words.checkBoxes[i], changes.checkBoxDescriptions[i]);
}

}

extern "C" {

// The client area's size in CSS pixels and the device pixel ratio come with the events that
// may change them; pointer positions in CSS pixels from the client area's top-left corner.

/// As the desktop window does, the page runs Load at the designed size before it has one of
/// its own: a page that starts hidden or zero wide still gets its triangle, which the first
/// Resize then keeps.
EMSCRIPTEN_KEEPALIVE void form1Load(double devicePixelRatio)
{
    dispatch("Load", [&] {
        form.surface.resize(ui::DesignedClientWidth, ui::DesignedClientHeight, devicePixelRatio);
        scene::Load(form.scene, form.surface);
    });
}

/// Returns the canvas pixels to one CSS pixel that the canvases were made with, below the
/// ratio asked for where that would pass a browser's limits.
EMSCRIPTEN_KEEPALIVE double form1Resize(int width, int height, double devicePixelRatio)
{
    dispatch("Resize", [&] {
        form.surface.resize(width, height, devicePixelRatio);
        ui::Resize(form.scene, form.surface);
    });
    return form.surface.devicePixelRatio();
}

EMSCRIPTEN_KEEPALIVE void form1Activate()
{
    dispatch("Activate", [] { ui::Activate(form.scene, form.surface); });
}

EMSCRIPTEN_KEEPALIVE void form1MouseDown(double x, double y)
{
    const CanvasSurface::WorldPoint world = form.surface.logicalToWorld(x, y);
    dispatch("MouseDown", [&] { interaction::MouseDown(form.scene, form.surface, world.x, world.y); });
}

/// Returns whether the move changed the scene: most moves of a drag stay within a unit of the
/// vertex and change nothing, and then the figure's words need no second look.
EMSCRIPTEN_KEEPALIVE bool form1MouseMove(double x, double y)
{
    const CanvasSurface::WorldPoint world = form.surface.logicalToWorld(x, y);
    const SceneState before = form.scene;
    dispatch("MouseMove", [&] { interaction::MouseMove(form.scene, form.surface, world.x, world.y); });
    return form.scene != before;
}

EMSCRIPTEN_KEEPALIVE void form1MouseUp()
{
    dispatch("MouseUp", [] { interaction::MouseUp(form.scene); });
}

EMSCRIPTEN_KEEPALIVE void form1Click()
{
    dispatch("Click", [] { ui::Click(form.scene, form.surface); });
}

/// The figure in words, once it has rested after events that may have changed it. Only the
/// texts that changed since the words before go to the page's script.
EMSCRIPTEN_KEEPALIVE void form1Describe()
{
    dispatch("Describe", [] {
        ui::DescriptionInputs inputs = ui::descriptionInputs(form.scene, form.surface);
        if (form.told && inputs == form.told->inputs)
            return;
        ui::FigureDescription words = ui::describeFigure(form.scene, inputs.checks);
        // The first words are compared with none, from which every text differs.
        static const ui::FigureDescription nothingTold;
        tellFigure(words, ui::changesBetween(form.told ? form.told->words : nothingTold, words), !form.told);
        form.told = Told{std::move(inputs), std::move(words)};
    });
}
}
