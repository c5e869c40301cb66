#pragma once

#include "standarderrorcapture.h"
#include "streamevent.h"

#include "app/raster/rastersurface.h"

#include <QWidget>

#include <optional>

class Form1;

namespace stream {

/// Watches a form through a stream of events. After each one: the scene's invariants, the
/// reports on standard error against those the event must give, and the picture against a
/// full redraw of the same state on a second surface; the window on screen against a repaint
/// of all of it after the drawing that follows a paint Qt made by itself, and now and then.
class FigureCheck
{
public:
    FigureCheck(Form1 &form, StandardErrorCapture &reports);

    /// Before the event is delivered: notes what it must report.
    void before(const Event &event);
    /// After it: what failed, or nothing when all holds.
    std::optional<QString> after(const Event &event);
    /// The same checks on the window just started, picture included.
    std::optional<QString> afterStart();

private:
    std::optional<QString> sceneViolation() const;
    std::optional<QString> layersMismatch();
    std::optional<QString> screenMismatch();
    std::optional<QString> reportMismatch();

    /// A client that measures and draws the area texts in the window's font.
    struct ReferenceClient : QWidget
    {
        explicit ReferenceClient(const QFont &font) { setFont(font); }
    };

    Form1 &m_form;
    StandardErrorCapture &m_reports;
    std::string m_expectedReport;
    ReferenceClient m_referenceClient;
    RasterSurface m_reference;
    unsigned m_transientRevision = 0;
    unsigned m_persistentRevision = 0;
    int m_eventsSinceComparison = 0;
    int m_comparisonsSinceScreen = 0;
    /// Qt painted the window by itself since the screen was last compared.
    bool m_paintedAtOnce = false;
};

}
