// The page is the window: these are its events, as the page's script raises them, each run
// inside the event boundary so that no error of the program ever reaches JavaScript.

#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "ui/designedclientsize.h"
#include "ui/eventboundary.h"
#include "ui/figuredescription.h"
#include "ui/redrawcycle.h"
#include "web/canvassurface.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

extern "C" {
/// Hands one text of the figure in words as it is now to the page's script (figuretext.js),
/// which puts it where a screen reader finds it. The texts are numbered as figureTexts orders
/// them.
void figureText(std::int32_t text, const char *utf8);
}

namespace {

/// The figure in words as the page's script takes it: the figure's name, its description,
/// vertices 1 to 3, then the squares as the figure draws them, blue, green, red.
using FigureTexts = std::array<std::string, 8>;

FigureTexts figureTexts(ui::FigureDescription figure)
{
    return {std::move(figure.name),        std::move(figure.description), std::move(figure.vertices[0]),
            std::move(figure.vertices[1]), std::move(figure.vertices[2]), std::move(figure.squares[0]),
            std::move(figure.squares[1]),  std::move(figure.squares[2])};
}

/// The window: owns the scene and the surface for the page's whole life, and what the figure
/// in words that the page's script was last given was made from.
struct Form1
{
    SceneState scene;
    CanvasSurface surface;
    std::optional<ui::DescriptionInputs> described;
};

Form1 form;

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
        form.surface.resize(DesignedClientWidth, DesignedClientHeight, devicePixelRatio);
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

EMSCRIPTEN_KEEPALIVE void form1MouseMove(double x, double y)
{
    const CanvasSurface::WorldPoint world = form.surface.logicalToWorld(x, y);
    dispatch("MouseMove", [&] { interaction::MouseMove(form.scene, form.surface, world.x, world.y); });
}

EMSCRIPTEN_KEEPALIVE void form1MouseUp()
{
    dispatch("MouseUp", [] { interaction::MouseUp(form.scene); });
}

EMSCRIPTEN_KEEPALIVE void form1Click()
{
    dispatch("Click", [] { ui::Click(form.scene, form.surface); });
}

/// The figure in words, after any event that may have changed it: most moves of a drag change
/// nothing, and cost nothing here. The page's script writes only the texts that changed.
EMSCRIPTEN_KEEPALIVE void form1Describe()
{
    dispatch("Describe", [] {
        const ui::DescriptionInputs inputs = ui::descriptionInputs(
            form.scene, {form.surface.Value(CheckBox::Check1), form.surface.Value(CheckBox::Check2),
                         form.surface.Value(CheckBox::Check3)});
        if (inputs == form.described)
            return;
        const FigureTexts texts = figureTexts(ui::describeFigure(form.scene, inputs.checks));
        for (std::size_t i = 0; i < texts.size(); ++i)
            figureText(std::int32_t(i), texts[i].c_str());
        form.described = inputs;
    });
}
}
