#pragma once

#include "fakesurface.h"

#include <cstdint>

/// The fake surface writing every call, with its arguments and its answer, as one line, and
/// every change of what it answers: the client size and the check boxes' values.
class TracingSurface final : public FakeSurface
{
public:
    struct WorldPoint
    {
        float x, y;
    };

    TracingSurface(int clientWidth, int clientHeight);

    /// A new client size, as the window system reports it before the Resize event.
    void setClientSize(int width, int height);
    void setValue(CheckBox box, std::int16_t value);

    /// A pixel point of the client area in the current units, single precision, as the
    /// front ends hand the pointer to the mouse handlers.
    WorldPoint logicalToWorld(double x, double y) const;

private:
    void record(const SurfaceCall &call) override;
};
