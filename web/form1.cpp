// The page is the window: these are its events, as the page's script raises them, each run
// inside the event boundary so that no error of the program ever reaches JavaScript.

#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "ui/designedclientsize.h"
#include "ui/eventboundary.h"
#include "ui/redrawcycle.h"
#include "web/canvassurface.h"

#include <emscripten/emscripten.h>

namespace {

/// The window: owns the scene and the surface for the page's whole life.
struct Form1
{
    SceneState scene;
    CanvasSurface surface;
};

Form1 form;

}

extern "C" {

/// The client area's size in CSS pixels and the device pixel ratio come with the events that
/// may change them; pointer positions in CSS pixels from the client area's top-left corner.

/// As the desktop window does, the page runs Load at the designed size before it has one of
/// its own: a page that starts hidden or zero wide still gets its triangle, which the first
/// Resize then keeps.
EMSCRIPTEN_KEEPALIVE void form1Load(double devicePixelRatio)
{
    form.surface.resize(DesignedClientWidth, DesignedClientHeight, devicePixelRatio);
    dispatch("Load", [] { scene::Load(form.scene, form.surface); });
}

EMSCRIPTEN_KEEPALIVE void form1Resize(int width, int height, double devicePixelRatio)
{
    form.surface.resize(width, height, devicePixelRatio);
    dispatch("Resize", [] { ui::Resize(form.scene, form.surface); });
}

EMSCRIPTEN_KEEPALIVE void form1Activate()
{
    dispatch("Activate", [] { ui::Activate(form.scene, form.surface); });
}

EMSCRIPTEN_KEEPALIVE void form1MouseDown(double x, double y)
{
    const CanvasSurface::WorldPoint world = form.surface.toWorld(x, y);
    dispatch("MouseDown", [&] { interaction::MouseDown(form.scene, form.surface, world.x, world.y); });
}

EMSCRIPTEN_KEEPALIVE void form1MouseMove(double x, double y)
{
    const CanvasSurface::WorldPoint world = form.surface.toWorld(x, y);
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
}
