// The numbers harness: a fixed set of scenes run through the program's handlers on a surface
// that writes every call, and the number rules run on tables of values, every number spelled
// exactly. The native and the WebAssembly builds of the core must write the same lines.

#include "trace.h"
#include "tracingsurface.h"

#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "geometry/generalnumberformat.h"
#include "geometry/numberfromtext.h"
#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/palette.h"
#include "surface/runtimeerror.h"
#include "ui/eventboundary.h"
#include "ui/redrawcycle.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string currentScene;
int sceneCount = 0;
int stepCount = 0;
int errorCount = 0;

// Every random scene starts from the same state; only the generator's raw output is used,
// which the standard fixes, never a distribution, whose results differ between libraries.
constexpr std::uint32_t randomSeed = 20240229;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

void beginScene(const std::string &name)
{
    currentScene = name;
    ++sceneCount;
    writeLine("scene " + name);
}

// Each step runs inside the event boundary of the front ends, so that an error is reported
// as the window would report it, and the scene goes on.
template <typename Handler>
void step(const std::string &name, Handler &&handler)
{
    ++stepCount;
    writeLine("step " + name);
    const std::string event = currentScene + " / " + name;
    dispatch(event.c_str(), handler);
}

/// What a window holds: the scene and the surface of its client area.
struct Window
{
    SceneState scene;
    TracingSurface surface{847, 630};
};

void writeState(const SceneState &scene)
{
    writeLine("state world " + exact(scene.WorldLeft) + " " + exact(scene.WorldRight) + " "
              + exact(scene.WorldBottom) + " " + exact(scene.WorldTop) + " DragMode "
              + std::to_string(scene.DragMode) + " DragVertex " + std::to_string(scene.DragVertex) + " Pi "
              + exact(scene.Pi) + " vertices " + exact(scene.X1) + " " + exact(scene.Y1) + " "
              + exact(scene.X2) + " " + exact(scene.Y2) + " " + exact(scene.X3) + " " + exact(scene.Y3));
}

// A handler's step, then the state it left: a difference in the state shows where it arose
// even when the surface calls still agree.
template <typename Handler>
void handlerStep(Window &window, const std::string &name, Handler &&handler)
{
    step(name, handler);
    writeState(window.scene);
}

void load(Window &window)
{
    handlerStep(window, "Load", [&] { scene::Load(window.scene, window.surface); });
}

void activate(Window &window)
{
    handlerStep(window, "Activate", [&] { ui::Activate(window.scene, window.surface); });
}

void resize(Window &window, int width, int height)
{
    window.surface.setClientSize(width, height);
    handlerStep(window, "Resize", [&] { ui::Resize(window.scene, window.surface); });
}

void click(Window &window)
{
    handlerStep(window, "Click", [&] { ui::Click(window.scene, window.surface); });
}

void mouseDown(Window &window, float x, float y)
{
    handlerStep(window, "MouseDown " + exact(x) + " " + exact(y),
                [&] { interaction::MouseDown(window.scene, window.surface, x, y); });
}

void mouseMove(Window &window, float x, float y)
{
    handlerStep(window, "MouseMove " + exact(x) + " " + exact(y),
                [&] { interaction::MouseMove(window.scene, window.surface, x, y); });
}

void mouseUp(Window &window)
{
    handlerStep(window, "MouseUp", [&] { interaction::MouseUp(window.scene); });
}

// As the window starts: Load, then the first Resize as the window is sized, then Activate.
void start(Window &window)
{
    load(window);
    resize(window, 847, 630);
    activate(window);
}

// Each box as a user ticks it: its value changes, then its Click runs.
void clickBoxes(Window &window, std::int16_t check1, std::int16_t check2, std::int16_t check3)
{
    window.surface.setValue(CheckBox::Check1, check1);
    click(window);
    window.surface.setValue(CheckBox::Check2, check2);
    click(window);
    window.surface.setValue(CheckBox::Check3, check3);
    click(window);
}

struct Triangle
{
    double x1, y1, x2, y2, x3, y3;
};

// The triangle put straight into the state, where only drags could have put it.
void place(Window &window, const Triangle &t)
{
    window.scene.X1 = t.x1;
    window.scene.Y1 = t.y1;
    window.scene.X2 = t.x2;
    window.scene.Y2 = t.y2;
    window.scene.X3 = t.x3;
    window.scene.Y3 = t.y3;
    writeLine("place " + exact(t.x1) + " " + exact(t.y1) + " " + exact(t.x2) + " " + exact(t.y2) + " "
              + exact(t.x3) + " " + exact(t.y3));
}

void writeSideSquare(const char *side, double xa, double ya, double xb, double yb, double t)
{
    const geometry::SideSquare square = geometry::sideSquare(xa, ya, xb, yb, t);
    writeLine(std::string("side ") + side + " t " + exact(t) + " C " + exact(square.cx) + " " + exact(square.cy)
              + " D " + exact(square.Dx) + " " + exact(square.Dy) + " E " + exact(square.Ex) + " "
              + exact(square.Ey) + " area " + exact(square.area) + " \"" + geometry::formatGeneral(square.area) + "\"");
}

// The numbers DrawSquares works with, side by side in its order: blue 2-3, green 1-2, red 3-1.
void writeSquares(double Pi, const Triangle &t)
{
    step("orientationFactor Pi " + exact(Pi), [&] {
        const double factor = geometry::orientationFactor(Pi, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3);
        writeLine("orientationFactor -> " + exact(factor));
        writeSideSquare("2-3", t.x2, t.y2, t.x3, t.y3, factor);
        writeSideSquare("1-2", t.x1, t.y1, t.x2, t.y2, factor);
        writeSideSquare("3-1", t.x3, t.y3, t.x1, t.y1, factor);
    });
}

void startScene()
{
    beginScene("start");
    Window window;
    start(window);
}

void workedExample()
{
    beginScene("worked example");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
}

enum class Pointer { Down, Move, Up };

/// Where a pointer offset is counted from: the dragged vertex's place when the drag began,
/// or the world's origin, where a float still holds offsets just short of a half.
enum class From { Vertex, Origin };

struct PointerEvent
{
    Pointer kind;
    From from;
    float dx, dy;
};

const PointerEvent dragEvents[] = {
    {Pointer::Down, From::Vertex, 0, -1},                     // exactly 1 unit away: picks nothing
    {Pointer::Down, From::Vertex, 0.25f, -0.375f},            // picks the vertex, snaps it onto its own point
    {Pointer::Move, From::Vertex, 0.5f, 0},                   // within the threshold
    {Pointer::Move, From::Vertex, 1, 0},                      // exactly 1 unit away: not past the threshold
    {Pointer::Move, From::Vertex, 0, -1},
    {Pointer::Move, From::Vertex, 1, 0.0005f},                // just past the threshold: onto the next point
    {Pointer::Move, From::Vertex, 7.3f, -5.6f},               // a fast move, several units: onto the offset (7, -6)
    {Pointer::Move, From::Vertex, 8, -6},                     // exactly 1 unit from there
    {Pointer::Move, From::Vertex, 8.5f, -6},                  // halfway between points goes up
    {Pointer::Move, From::Vertex, -2.5f, 2.5f},
    {Pointer::Move, From::Vertex, 100000, -100000},           // far outside the window, as the mouse grab delivers
    {Pointer::Move, From::Origin, 0.49999997f, -0.49999997f}, // just short of halfway: onto the origin
    {Pointer::Move, From::Vertex, 0, 0},                      // back onto the start
    {Pointer::Up, From::Vertex, 0, 0},
    {Pointer::Move, From::Vertex, 5, 5},                      // after the release: nothing
    {Pointer::Down, From::Vertex, 0, 0},
    {Pointer::Down, From::Vertex, 3, 3},                      // a second press ends the drag
    {Pointer::Move, From::Vertex, 4, 4},
};

void dragScene(std::int16_t vertex, bool exchanged)
{
    beginScene("drag vertex " + std::to_string(vertex) + (exchanged ? ", vertices 2 and 3 exchanged" : ""));
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    if (exchanged) {
        const SceneState &s = window.scene;
        place(window, {s.X1, s.Y1, s.X3, s.Y3, s.X2, s.Y2});
        click(window);
    }
    const double vx = vertex == 1 ? window.scene.X1 : vertex == 2 ? window.scene.X2 : window.scene.X3;
    const double vy = vertex == 1 ? window.scene.Y1 : vertex == 2 ? window.scene.Y2 : window.scene.Y3;
    for (const PointerEvent &event : dragEvents) {
        const double fromX = event.from == From::Vertex ? vx : 0;
        const double fromY = event.from == From::Vertex ? vy : 0;
        const float x = float(fromX + event.dx);
        const float y = float(fromY + event.dy);
        switch (event.kind) {
        case Pointer::Down:
            mouseDown(window, x, y);
            break;
        case Pointer::Move:
            mouseMove(window, x, y);
            break;
        case Pointer::Up:
            mouseUp(window);
            break;
        }
    }
}

// The pointer as the front ends hand it over: pixel points of the client area converted
// by the surface, steps of a few pixels, so most moves stay within the threshold.
void dragByPixels()
{
    beginScene("drag by pixels");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    double px = window.surface.scale().toPixelX(window.scene.X3);
    double py = window.surface.scale().toPixelY(window.scene.Y3);
    const TracingSurface::WorldPoint press = window.surface.logicalToWorld(px, py);
    mouseDown(window, press.x, press.y);
    for (int move = 0; move < 120; ++move) {
        px += 2.5;
        py -= 1.75;
        const TracingSurface::WorldPoint pointer = window.surface.logicalToWorld(px, py);
        mouseMove(window, pointer.x, pointer.y);
    }
    mouseUp(window);
}

struct PlacedTriangle
{
    const char *name;
    Triangle triangle;
};

const PlacedTriangle placedTriangles[] = {
    {"collinear, horizontal", {-4, -2, 0, -2, 3, -2}},
    {"collinear, diagonal", {0, 0, 2, 1, 4, 2}},
    {"collinear, 3 between 1 and 2", {-6, 3, 6, -3, 2, -1}},
    {"vertices 1 and 2 coincide", {-4, -2, -4, -2, 3, -2}},
    {"vertices 2 and 3 coincide", {-4, 3, 3, -2, 3, -2}},
    {"vertices 3 and 1 coincide", {3, -2, -4, -2, 3, -2}},
    {"all three coincide", {1, 1, 1, 1, 1, 1}},
    {"far outside the window", {-100000, 100000, 100000, -100000, 3, 7}},
    {"areas 9 and 10", {0, 0, 0, 3, 1, 3}},
};

void placedTriangleScene(const PlacedTriangle &row)
{
    beginScene(std::string("triangle ") + row.name);
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    place(window, row.triangle);
    writeSquares(window.scene.Pi, row.triangle);
    click(window);
}

// Degenerate triangles as a user makes them: vertex 1 dragged onto vertex 2, then onto the
// line through vertices 2 and 3.
void dragIntoDegenerate()
{
    beginScene("drag vertex 1 onto vertex 2, then into line");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    mouseDown(window, -4, 3);
    mouseMove(window, -4.2f, -1.8f);
    mouseMove(window, -1.1f, -2.3f);
    mouseUp(window);
}

struct ClientSize
{
    int width, height;
};

const ClientSize resizes[] = {
    {600, 600}, {1200, 600}, {300, 600}, {1500, 1100}, {1, 1}, {0, 630}, {847, 0}, {0, 0},
};

void resizeScene(const ClientSize &size)
{
    beginScene("resize to " + std::to_string(size.width) + " x " + std::to_string(size.height) + " and back");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    resize(window, size.width, size.height);
    resize(window, 847, 630);
}

void resizeSequence()
{
    beginScene("a sequence of resizes");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    for (const ClientSize &size : {ClientSize{600, 600}, ClientSize{1200, 600}, ClientSize{1200, 600},
                                   ClientSize{300, 600}, ClientSize{1500, 1100}, ClientSize{847, 0},
                                   ClientSize{1500, 1100}, ClientSize{0, 630}, ClientSize{601, 599},
                                   ClientSize{847, 630}})
        resize(window, size.width, size.height);
}

void resizeDuringDrag()
{
    beginScene("resize during a drag");
    Window window;
    start(window);
    clickBoxes(window, 1, 1, 1);
    mouseDown(window, -4, 3);
    mouseMove(window, -2, 3);
    resize(window, 600, 600);
    mouseMove(window, 0, 3);
    mouseDown(window, -2, 3);
    mouseMove(window, 0, 3);
    mouseUp(window);
}

// Every combination of 0 clear, 1 checked and 2 greyed, then a drag step with greyed boxes.
void checkBoxes()
{
    beginScene("check boxes, greyed ones included");
    Window window;
    start(window);
    for (std::int16_t check1 = 0; check1 <= 2; ++check1)
        for (std::int16_t check2 = 0; check2 <= 2; ++check2)
            for (std::int16_t check3 = 0; check3 <= 2; ++check3)
                clickBoxes(window, check1, check2, check3);
    clickBoxes(window, 2, 2, 2);
    mouseDown(window, -4, -2);
    mouseMove(window, -6, -4);
    mouseUp(window);
}

// Pixel points from beyond the left and top edges to beyond the right and bottom ones,
// on whole and half pixels, at each client size; and the client size in the units of the
// last Scale before the Resize sets new ones.
void pointerToWorld()
{
    beginScene("pointer to world");
    Window window;
    start(window);
    for (const ClientSize &size : {ClientSize{847, 630}, ClientSize{600, 600}, ClientSize{1200, 600},
                                   ClientSize{300, 600}, ClientSize{1500, 1100}, ClientSize{1, 1},
                                   ClientSize{847, 0}}) {
        window.surface.setClientSize(size.width, size.height);
        step("units before the next Scale", [&] {
            window.surface.ScaleWidth();
            window.surface.ScaleHeight();
        });
        load(window);
        const surface::UserScale &scale = window.surface.scale();
        writeLine("scale width " + exact(scale.width(size.width)) + " height " + exact(scale.height(size.height)));
        for (int row = -1; row <= 9; ++row) {
            for (int column = -1; column <= 9; ++column) {
                for (const double offset : {0.0, 0.5}) {
                    const double px = size.width * column / 8.0 + offset;
                    const double py = size.height * row / 8.0 + offset;
                    const TracingSurface::WorldPoint pointer = window.surface.logicalToWorld(px, py);
                    writeLine("pixel " + exact(px) + " " + exact(py) + " user " + exact(scale.toUserX(px)) + " "
                              + exact(scale.toUserY(py)) + " pointer " + exact(pointer.x) + " " + exact(pointer.y)
                              + " back " + exact(scale.toPixelX(pointer.x)) + " " + exact(scale.toPixelY(pointer.y)));
                }
            }
        }
    }
}

float floatFromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double doubleFromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void snapping()
{
    beginScene("snap");
    std::vector<float> values = {0.0f, -0.0f, 0.49999997f, -0.49999997f, 0.50000006f, -0.50000006f,
                                 1e-45f, -1e-45f, 8388607.5f, -8388607.5f, 8388608.0f, 16777215.0f,
                                 3.4028235e38f, -3.4028235e38f, inf, -inf, nan};
    // Every halfway point from -8.5 to 8.5 and the floats on either side of it.
    for (int whole = -9; whole <= 8; ++whole) {
        const float halfway = float(whole) + 0.5f;
        values.insert(values.end(), {std::nextafter(halfway, -inf), halfway, std::nextafter(halfway, inf)});
    }
    std::mt19937 random(randomSeed);
    for (int i = 0; i < 300; ++i)
        values.push_back(floatFromBits(random()));
    // Pointer-like values: up to 64 units either side of 0 in steps of 1/1024.
    for (int i = 0; i < 300; ++i)
        values.push_back(float(std::int32_t(random() % 131072) - 65536) / 1024.0f);
    for (const float value : values)
        writeLine("Snap " + exact(value) + " -> " + exact(interaction::Snap(value)));
}

void numberFormat()
{
    beginScene("general number format");
    std::vector<double> values = {0.0, -0.0, 74.00000000000001, 73.99999999999999, 49, 25, 10,
                                  9.999999999999998, 0.1, 0.30000000000000004, 1.0 / 3, 2.0 / 3, -2.5,
                                  123456789012345.6, 1234567890123456.7, 999999999999999.4, 999999999999999.6,
                                  0.5, 1e-5, 1.5e-300, 5e-324, 1e15, 1e16, 1e21, 1.7976931348623157e308,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 random(randomSeed);
    for (int i = 0; i < 400; ++i) {
        const std::uint64_t high = random();
        values.push_back(doubleFromBits((high << 32) | random()));
    }
    // Areas as the geometry computes them: whole numbers and their neighbours a unit in the last place away.
    for (int i = 0; i < 200; ++i) {
        const double whole = double(random() % 2000);
        values.insert(values.end(), {std::nextafter(whole, -1.0), whole, std::nextafter(whole, 1e9)});
    }
    for (const double value : values)
        writeLine("formatGeneral " + exact(value) + " -> \"" + geometry::formatGeneral(value) + "\"");
}

void numberFromTextScene()
{
    beginScene("number from text");
    for (const char *text : {"0", "1", "2", "-1", "-0", "007", "42", "9007199254740993", "-9007199254740993",
                             "9223372036854775807", "-9223372036854775808", "9223372036854775808", "", "-",
                             "+1", " 1", "1 ", "1.5", "1e3", "0x10", "12a"}) {
        step(std::string("numberFromText \"") + text + "\"",
             [&] { writeLine("numberFromText -> " + exact(geometry::numberFromText(text))); });
    }
}

void palette()
{
    beginScene("palette");
    for (std::int16_t index = -1; index <= 16; ++index)
        step("paletteColour " + std::to_string(index),
             [&] { writeLine("paletteColour -> " + colourText(surface::paletteColour(index))); });
}

// The factor from the scene's Pi and from values that must raise the floating-point error
// alike on every platform, for a counterclockwise and a clockwise triangle.
void orientationFactors()
{
    beginScene("orientation factor");
    const double Pi = 4 * std::atan(1.0);
    for (const double value : {Pi, 0.0, -Pi, double(float(Pi)), 1e308, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        writeLine("Pi " + exact(value));
        writeSquares(value, {-4, 3, -4, -2, 3, -2});
        writeSquares(value, {-4, 3, 3, -2, -4, -2});
    }
}

struct SideCase
{
    const char *name;
    double xa, ya, xb, yb, t;
};

void sideSquares()
{
    beginScene("side squares");
    const double Pi = 4 * std::atan(1.0);
    const double clockwise = geometry::orientationFactor(Pi, 0, 0, 0, 1, 1, 0);
    const double counterclockwise = geometry::orientationFactor(Pi, 0, 0, 1, 0, 0, 1);
    const SideCase cases[] = {
        {"start 2-3", -4, -2, 3, -2, counterclockwise},
        {"start 1-2", -4, 3, -4, -2, counterclockwise},
        {"start 3-1", 3, -2, -4, 3, counterclockwise},
        {"along x, left", 0, 0, 2, 0, clockwise},
        {"along x, right", 0, 0, 2, 0, counterclockwise},
        {"along x, reversed", 2, 0, 0, 0, clockwise},
        {"zero length", 3, -2, 3, -2, counterclockwise},
        {"area 9", 0, 0, 0, 3, clockwise},
        {"area 10", 0, 0, 1, 3, clockwise},
        {"factor exactly 1", 3, -2, -4, 3, 1},
        {"factor exactly -1", 3, -2, -4, 3, -1},
        {"area overflows", -1e300, 0, 1e300, 0, clockwise},
    };
    for (const SideCase &row : cases)
        writeSideSquare(row.name, row.xa, row.ya, row.xb, row.yb, row.t);
}

// Whole-number triangles about the window, with random check states, drawn by Click.
void randomTriangles()
{
    beginScene("random triangles");
    Window window;
    start(window);
    std::mt19937 random(randomSeed);
    for (int i = 0; i < 400; ++i) {
        Triangle t;
        for (double *x : {&t.x1, &t.x2, &t.x3})
            *x = double(std::int32_t(random() % 31) - 15);
        for (double *y : {&t.y1, &t.y2, &t.y3})
            *y = double(std::int32_t(random() % 23) - 11);
        window.surface.setValue(CheckBox::Check1, std::int16_t(random() % 3));
        window.surface.setValue(CheckBox::Check2, std::int16_t(random() % 3));
        window.surface.setValue(CheckBox::Check3, std::int16_t(random() % 3));
        place(window, t);
        writeSquares(window.scene.Pi, t);
        click(window);
    }
}

// Triangles the program never makes, with fractional coordinates up to 32768 units out:
// the geometry's arithmetic must round alike there too.
void randomFractionalTriangles()
{
    beginScene("random fractional triangles");
    const double Pi = 4 * std::atan(1.0);
    std::mt19937 random(randomSeed);
    for (int i = 0; i < 300; ++i) {
        Triangle t;
        for (double *coordinate : {&t.x1, &t.y1, &t.x2, &t.y2, &t.x3, &t.y3})
            *coordinate = (double(random()) - 2147483648.0) / 65536.0;
        writeLine("triangle " + exact(t.x1) + " " + exact(t.y1) + " " + exact(t.x2) + " " + exact(t.y2) + " "
                  + exact(t.x3) + " " + exact(t.y3));
        writeSquares(Pi, t);
    }
}

}

void reportAbandonedHandler(const char *event, const std::exception *error) noexcept
{
    ++errorCount;
    const auto *runtimeError = dynamic_cast<const RuntimeError *>(error);
    if (runtimeError)
        writeLine(std::string("error ") + event + " operation \"" + runtimeError->operation() + "\" text \""
                  + runtimeError->what() + "\"");
    else
        writeLine(std::string("error ") + event + " not the runtime's error: " + (error ? error->what() : "unknown"));
}

int main()
{
    startScene();
    workedExample();
    for (const bool exchanged : {false, true})
        for (std::int16_t vertex = 1; vertex <= 3; ++vertex)
            dragScene(vertex, exchanged);
    dragByPixels();
    for (const PlacedTriangle &row : placedTriangles)
        placedTriangleScene(row);
    dragIntoDegenerate();
    for (const ClientSize &size : resizes)
        resizeScene(size);
    resizeSequence();
    resizeDuringDrag();
    checkBoxes();
    pointerToWorld();
    snapping();
    numberFormat();
    numberFromTextScene();
    palette();
    orientationFactors();
    sideSquares();
    randomTriangles();
    randomFractionalTriangles();

    const long lines = linesWritten();
    writeLine("end " + std::to_string(sceneCount) + " scenes " + std::to_string(stepCount) + " steps "
              + std::to_string(errorCount) + " errors " + std::to_string(lines) + " lines");
    return 0;
}
