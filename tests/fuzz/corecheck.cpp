/*
 * Plays a list of events against the program's handlers on a recording surface and checks the
 * error raised, the scene state and the picture after each one. No pictures are stored: a second
 * recorder gets a full redraw of a copy of the state, and the marks of the two are compared layer
 * by layer. Player keeps the scene, both recorders and a note of which handler drew last, since a
 * click or a drag step leaves only part of a full redraw's marks. start() must run before the
 * first deliver(), and play() ends at the first violation.
 */
#include "corecheck.h"

#include "layerrecorder.h"
#include "sceneinvariants.h"

#include "geometry/triangle.h"
#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/drawingsettings.h"
#include "surface/runtimeerror.h"
#include "ui/formdesign.h"
#include "ui/redrawcycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace coreevents {

namespace {

/// The handler that last drew the transient layer, which decides how its drawing relates
/// to a full redraw's.
enum class Drawing { FullRedraw, Click, DragStep };

// Seventeen significant digits tell any two different doubles apart, so a message never shows two
// unequal coordinates as the same number. The longest results, such as -1.2345678901234567e-308,
// take 24 characters and fit the array.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string stateText(const SceneState &scene)
{
    return "(" + number(scene.X1) + ", " + number(scene.Y1) + ") (" + number(scene.X2) + ", " + number(scene.Y2)
           + ") (" + number(scene.X3) + ", " + number(scene.Y3) + "), DragMode " + std::to_string(scene.DragMode)
           + ", DragVertex " + std::to_string(scene.DragVertex) + ", world x " + number(scene.WorldLeft) + " to "
           + number(scene.WorldRight) + ", y " + number(scene.WorldBottom) + " to " + number(scene.WorldTop);
}

// Shows the same five settings that pictureMismatch() compares. A setting added to that comparison
// has to be added here too, or the message would show two equal texts.
std::string settingsText(const surface::DrawingSettings &settings)
{
    char text[96];
    std::snprintf(text, sizeof text, "AutoRedraw %d, DrawWidth %d, DrawStyle %d, FontSize %g, BackColor 0x%06x",
                  int(settings.autoRedraw()), settings.drawWidth(), settings.drawStyle(), double(settings.fontSize()),
                  unsigned(settings.backColour()));
    return text;
}

// k counts from 1, and anything but 1 and 2 reads as vertex 3, even 0.
double vertexX(const SceneState &scene, int k)
{
    return k == 1 ? scene.X1 : k == 2 ? scene.X2 : scene.X3;
}

double vertexY(const SceneState &scene, int k)
{
    return k == 1 ? scene.Y1 : k == 2 ? scene.Y2 : scene.Y3;
}

std::optional<std::string> layerMismatch(const char *layer, const std::vector<Mark> &drawn,
                                         const std::vector<Mark> &expected, const char *relation)
{
    // The form with four iterators stops at the end of the shorter layer, so layers of different
    // lengths can be compared. If 5 marks are drawn, 7 are expected and the first 5 agree, at is
    // 5, and the message reads "from mark 6 on: nothing instead of" the sixth expected mark.
    const auto first = std::mismatch(drawn.begin(), drawn.end(), expected.begin(), expected.end()).first;
    const std::size_t at = std::size_t(first - drawn.begin());
    // Agreement needs the end of both layers: reaching the end of one alone means that the other
    // has marks left over.
    if (at == drawn.size() && at == expected.size())
        return std::nullopt;
    return std::string("picture: the ") + layer + " holds " + std::to_string(drawn.size()) + " marks where "
           + relation + " holds " + std::to_string(expected.size()) + "; from mark " + std::to_string(at + 1) + " on: "
           + (at < drawn.size() ? describe(drawn[at]) : std::string("nothing")) + " instead of "
           + (at < expected.size() ? describe(expected[at]) : std::string("nothing"));
}

class Player
{
public:
    // Both recorders start at the designed size, which is also what the client and shape fields
    // below begin with.
    Player()
        : m_surface(ui::DesignedClientWidth, ui::DesignedClientHeight), m_reference(ui::DesignedClientWidth, ui::DesignedClientHeight)
    {
    }

    std::optional<std::string> start()
    {
        // No error is expected at the start, so any exception is a violation here, a RuntimeError
        // included.
        try {
            // As the window starts: Load while it is built, Resize when shown, Activate when activated.
            clearFloatingPointStatus();
            scene::Load(m_scene, m_surface);
            clearFloatingPointStatus();
            ui::Resize(m_scene, m_surface);
            clearFloatingPointStatus();
            ui::Activate(m_scene, m_surface);
        } catch (const std::exception &error) {
            return std::string("start: ") + error.what();
        }
        m_drawing = Drawing::FullRedraw;
        if (auto violation = sceneViolation())
            return violation;
        return pictureMismatch();
    }

    // The checks depend on their order: resizeViolation() stores the size that sceneViolation()
    // then checks against, and noteDrawing() stores what pictureMismatch() needs to choose the
    // expected marks.
    std::optional<std::string> deliver(const Event &event)
    {
        const SceneState before = m_scene;
        const std::uint64_t clearsBefore = m_surface.clsCount();
        std::optional<std::string> error;
        try {
            // As the event boundary does: flags left by anything earlier must not trip the handler.
            clearFloatingPointStatus();
            run(event);
        } catch (const RuntimeError &raised) {
            // A RuntimeError is only kept here, since some resizes must raise one: errorMismatch()
            // judges it. Any other exception is a violation at once.
            error = raised.what();
        } catch (const std::exception &raised) {
            return std::string("error: an exception other than the runtime's: ") + raised.what();
        }
        if (auto mismatch = errorMismatch(event, error))
            return mismatch;
        if (auto violation = resizeViolation(event, before, error.has_value()))
            return violation;
        // Every handler that draws begins by clearing the transient layer.
        const bool drew = m_surface.clsCount() != clearsBefore;
        noteDrawing(event, drew, error.has_value());
        if (auto violation = snapViolation(event, drew))
            return violation;
        if (auto violation = sceneViolation())
            return violation;
        return pictureMismatch();
    }

private:
    // Gives the event's place in world units: an offset added to a vertex, a world point as it
    // stands, or a fraction of the world's extent counted from the left and the bottom. In a world
    // from -10 to 10, an InWindow x of 0.25 becomes -5.
    std::pair<float, float> pointer(const Event &event) const
    {
        double x = event.x;
        double y = event.y;
        switch (event.target) {
        case Target::NearVertex:
        case Target::NearDragged: {
            // A DragVertex of 0 is raised to 1, as vertexX() and vertexY() would take 0 for vertex
            // 3.
            const int k = event.target == Target::NearVertex ? event.vertex : std::max<int>(m_scene.DragVertex, 1);
            x += vertexX(m_scene, k);
            y += vertexY(m_scene, k);
            break;
        }
        case Target::World:
            break;
        case Target::InWindow:
            x = m_scene.WorldLeft + x * (m_scene.WorldRight - m_scene.WorldLeft);
            y = m_scene.WorldBottom + y * (m_scene.WorldTop - m_scene.WorldBottom);
            break;
        }
        // The window hands the handlers single precision, converted once.
        return {float(x), float(y)};
    }

    void run(const Event &event)
    {
        switch (event.kind) {
        case Kind::Press:
            // Worked out before the handler runs, because a place near a vertex depends on where
            // that vertex is before the drag moves it. It is kept in m_pointer for
            // snapViolation().
            m_pointer = pointer(event);
            interaction::MouseDown(m_scene, m_surface, m_pointer.first, m_pointer.second);
            return;
        case Kind::Move:
            m_pointer = pointer(event);
            interaction::MouseMove(m_scene, m_surface, m_pointer.first, m_pointer.second);
            return;
        case Kind::Release:
            interaction::MouseUp(m_scene);
            return;
        case Kind::Box:
            // The value is stored twice: the surface answers the handler with it, and m_values
            // carries it to the reference for the next comparison.
            m_values[std::size_t(event.box)] = event.value;
            m_surface.setValue(CheckBox(event.box), event.value);
            ui::Click(m_scene, m_surface);
            return;
        case Kind::Activate:
            ui::Activate(m_scene, m_surface);
            return;
        case Kind::Resize:
            // Set before the handler runs and kept even if it fails, so the reference gets the
            // same client area as the program's surface.
            m_clientWidth = event.width;
            m_clientHeight = event.height;
            m_surface.setClientSize(event.width, event.height);
            ui::Resize(m_scene, m_surface);
            return;
        }
    }

    static std::optional<std::string> errorMismatch(const Event &event, const std::optional<std::string> &error)
    {
        // A client area of zero width has no world height: the initialiser divides by zero
        // (zero by zero when the height is zero too), and the resize stops there.
        std::optional<std::string> expected;
        // Only a zero width is expected to fail: 0 x 5 must raise the division by zero and 0 x 0
        // the invalid operation, while 5 x 0 must raise nothing.
        if (event.kind == Kind::Resize && event.width == 0)
            expected = event.height == 0 ? "floating point: invalid operation" : "floating point: division by zero";
        // Checks both directions: an expected error that did not come is as much a mismatch as one
        // that nobody expected. Two empty optionals are equal, so an ordinary event without an
        // error passes.
        if (error == expected)
            return std::nullopt;
        return "error: the handler raised " + (error ? "\"" + *error + "\"" : std::string("nothing")) + " instead of "
               + (expected ? "\"" + *expected + "\"" : std::string("nothing"));
    }

    // Besides checking the resize, this stores its size as the new shape when it succeeded.
    std::optional<std::string> resizeViolation(const Event &event, const SceneState &before, bool failed)
    {
        if (event.kind != Kind::Resize)
            return std::nullopt;
        // A failed initialiser fails before it changes anything, and the resize stops with it.
        if (failed) {
            if (m_scene != before)
                return "scene: a failed resize changed " + stateText(before) + " into " + stateText(m_scene);
            return std::nullopt;
        }
        if (geometry::triangleOf(m_scene) != geometry::triangleOf(before) || m_scene.DragMode != DragModes::Idle)
            return "scene: a resize must keep the triangle and end any drag, but turned " + stateText(before)
                   + " into " + stateText(m_scene);
        // Reached only after a resize that succeeded. When 400 x 300 is followed by 0 x 300, the
        // second fails and returns above, so the shape stays 400 x 300, the size that the
        // unchanged scene was made for.
        m_shapeWidth = event.width;
        m_shapeHeight = event.height;
        return std::nullopt;
    }

    // The transient layer keeps its marks until a handler draws again, so an event that draws
    // nothing must leave m_drawing as it is.
    void noteDrawing(const Event &event, bool drew, bool failed)
    {
        switch (event.kind) {
        case Kind::Press:
        case Kind::Move:
            // Either a drag step or nothing drawn.
            if (drew) {
                m_drawing = Drawing::DragStep;
                // Copied, so that the comparison still knows the vertex of this step if a later
                // event changes DragVertex without drawing.
                m_dragStepVertex = m_scene.DragVertex;
            }
            return;
        // MouseUp is given the scene and no surface, so it cannot draw.
        case Kind::Release:
            return;
        case Kind::Box:
            m_drawing = Drawing::Click;
            return;
        case Kind::Activate:
            m_drawing = Drawing::FullRedraw;
            return;
        case Kind::Resize:
            // A failed resize stops before its redraw, and the layer still holds the earlier
            // drawing.
            if (!failed)
                m_drawing = Drawing::FullRedraw;
            return;
        }
    }

    // The vertex that a drag step moves lands on a grid point nearest the pointer.
    std::optional<std::string> snapViolation(const Event &event, bool drew) const
    {
        if ((event.kind != Kind::Press && event.kind != Kind::Move) || !drew)
            return std::nullopt;
        const double x = vertexX(m_scene, m_scene.DragVertex);
        const double y = vertexY(m_scene, m_scene.DragVertex);
        const auto [px, py] = m_pointer;
        // The limit is inclusive because a pointer halfway between two grid points is equally near
        // to both: at 1.5 the vertex may land on 1 or 2, while at 1.6 a vertex on 1 is 0.6 away
        // and is reported. A NaN makes the test false and is reported as well.
        if (std::fabs(x - double(px)) <= 0.5 && std::fabs(y - double(py)) <= 0.5)
            return std::nullopt;
        return "scene: a drag step put vertex " + std::to_string(m_scene.DragVertex) + " at (" + number(x) + ", "
               + number(y) + "), not on a grid point nearest the pointer at (" + number(double(px)) + ", "
               + number(double(py)) + ")";
    }

    // The leading :: in the call is needed: this member hides the free function of the same name,
    // and without it the call would not compile.
    std::optional<std::string> sceneViolation() const
    {
        // The shape that the initialiser last ran for.
        return ::sceneViolation(m_scene, m_shapeWidth, m_shapeHeight);
    }

    // Whatever the comparison depends on has to be listed here, or an outdated result would stand.
    // The operation count covers the program's layers, as even a failed call raises it. m_compared
    // starts out false, so the first call always compares.
    bool unchangedSinceLastComparison() const
    {
        return m_compared && m_surface.operationCount() == m_comparedOperations && m_scene == m_comparedScene
               && m_values == m_comparedValues && m_drawing == m_comparedDrawing
               && m_dragStepVertex == m_comparedDragStepVertex;
    }

    std::optional<std::string> pictureMismatch()
    {
        // The reference depends on nothing but the state and the boxes, and the program's layers
        // change only through calls on its surface: with neither changed, the last comparison holds.
        if (unchangedSinceLastComparison())
            return std::nullopt;
        // The values are stored before the result is known. That works because play() ends at the
        // first violation: a comparison that is skipped later can only repeat one that passed.
        m_compared = true;
        m_comparedOperations = m_surface.operationCount();
        m_comparedScene = m_scene;
        m_comparedValues = m_values;
        m_comparedDrawing = m_drawing;
        m_comparedDragStepVertex = m_dragStepVertex;

        // The reference is used again for each comparison, so it needs the current client size and
        // box values before it draws; otherwise a difference could come from its inputs and not
        // from the handlers.
        m_reference.reset(m_clientWidth, m_clientHeight);
        for (std::size_t box = 0; box < m_values.size(); ++box)
            m_reference.setValue(CheckBox(box), m_values[box]);
        // Activate takes the scene by a reference that it may write through, so it gets a copy:
        // the check must not alter the state that later events build on.
        SceneState copy = m_scene;
        try {
            clearFloatingPointStatus();
            ui::Activate(copy, m_reference);
        } catch (const std::exception &error) {
            return std::string("picture: a full redraw of the state failed: ") + error.what();
        }

        // Later drawing goes where a full redraw leaves it, in its pen and font.
        const surface::DrawingSettings &drawn = m_surface.settings();
        // These are compared exactly, whichever handler drew last.
        const surface::DrawingSettings &redrawn = m_reference.settings();
        if (drawn.autoRedraw() != redrawn.autoRedraw() || drawn.drawWidth() != redrawn.drawWidth()
            || drawn.drawStyle() != redrawn.drawStyle() || drawn.fontSize() != redrawn.fontSize()
            || drawn.backColour() != redrawn.backColour())
            return "picture: the surface is left at " + settingsText(drawn) + ", a full redraw leaves it at "
                   + settingsText(redrawn);
        // The persistent layer must equal the full redraw's as a whole in every case; only what is
        // expected of the transient layer depends on m_drawing.
        if (auto mismatch = layerMismatch("persistent layer", m_surface.persistentLayer(), m_reference.persistentLayer(),
                                          "a full redraw of the same state"))
            return mismatch;

        // A full redraw draws the three sides alone, 1-2, 2-3 and 3-1, and then the squares, each
        // of which begins with its side again. A click draws only the squares. A drag step of
        // vertex k draws the two sides that meet at k, in that same order, and then the squares:
        // all but the side opposite k, the one from the vertex after k, which is side k % 3 of
        // the three counted from 0. Each is compared with that part of a full redraw, exactly.
        const std::vector<Mark> &full = m_reference.transientLayer();
        // Limited by the number of marks, so that skipping the sides cannot run past the end of a
        // redraw with fewer than three.
        const std::size_t sides = std::min<std::size_t>(3, full.size());
        switch (m_drawing) {
        case Drawing::FullRedraw:
            return layerMismatch("transient layer", m_surface.transientLayer(), full,
                                 "after a full redraw, a full redraw of the same state");
        case Drawing::Click:
            // With 7 marks in the full redraw, marks 4 to 7 remain.
            m_expected.assign(full.begin() + std::ptrdiff_t(sides), full.end());
            return layerMismatch("transient layer", m_surface.transientLayer(), m_expected,
                                 "after a click, a full redraw of the same state without its three sides");
        case Drawing::DragStep: {
            static constexpr std::array<const char *, 3> relations = {
                "after a drag step of vertex 3, a full redraw of the same state without side 1-2",
                "after a drag step of vertex 1, a full redraw of the same state without side 2-3",
                "after a drag step of vertex 2, a full redraw of the same state without side 3-1",
            };
            // The same number picks the mark to leave out and the text in relations, so the order
            // of those texts must not change. For vertex 3 it is 0, which is side 1-2; for vertex
            // 1 it is 1, which is side 2-3.
            const std::size_t opposite = std::size_t(m_dragStepVertex % 3);
            m_expected.clear();
            // Only one of the first three marks is dropped. The same side drawn again as part of
            // its square comes later in the list and stays expected.
            for (std::size_t i = 0; i < full.size(); ++i)
                if (i != opposite)
                    m_expected.push_back(full[i]);
            return layerMismatch("transient layer", m_surface.transientLayer(), m_expected, relations[opposite]);
        }
        }
        return std::nullopt;
    }

    SceneState m_scene;
    LayerRecorder m_surface;
    // The check boxes as the Box events last set them; all start at 0, as they do in the surface.
    std::array<std::int16_t, 3> m_values{};
    // The client size last asked for, even by a resize that failed.
    int m_clientWidth = ui::DesignedClientWidth;
    int m_clientHeight = ui::DesignedClientHeight;
    // The client size of the last resize that succeeded.
    int m_shapeWidth = ui::DesignedClientWidth;
    int m_shapeHeight = ui::DesignedClientHeight;
    Drawing m_drawing = Drawing::FullRedraw;
    // Has a meaning only while m_drawing is DragStep.
    int m_dragStepVertex = 0;
    std::pair<float, float> m_pointer;

    LayerRecorder m_reference;
    // A member only so that its storage is used again from one comparison to the next.
    std::vector<Mark> m_expected;
    // This and the fields after it describe the moment of the last comparison.
    bool m_compared = false;
    std::uint64_t m_comparedOperations = 0;
    SceneState m_comparedScene;
    std::array<std::int16_t, 3> m_comparedValues{};
    Drawing m_comparedDrawing = Drawing::FullRedraw;
    int m_comparedDragStepVertex = 0;
};

}

// The number in a Failure counts events from 1 and leaves 0 for the start, so a violation after
// events[4] is reported as 5. Each call makes its own Player, so nothing carries over from one
// list to the next.
std::optional<Failure> play(const std::vector<Event> &events)
{
    Player player;
    if (auto violation = player.start())
        return Failure{0, *violation};
    for (std::size_t i = 0; i < events.size(); ++i)
        if (auto violation = player.deliver(events[i]))
            return Failure{i + 1, *violation};
    return std::nullopt;
}

}
