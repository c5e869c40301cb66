#pragma once

#include "fakesurface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One line or text as a layer holds it, with the pen or font it was drawn in.
struct Mark
{
    enum class Kind : std::uint8_t { Line, Text };

    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0; ///< a text's top-left corner
    float x2 = 0, y2 = 0;
    std::optional<Colour> colour; ///< none: the foreground colour
    std::int16_t width = 0;       ///< lines only
    std::int16_t style = 0;       ///< lines only
    float fontSize = 0;           ///< texts only
    std::string text;

    /// Exact: the program and a redraw of the same state compute every coordinate alike.
    bool operator==(const Mark &other) const;
    bool operator!=(const Mark &other) const { return !(*this == other); }
};

std::string describe(const Mark &mark);

/// The fake surface with what each of its two layers holds kept as marks in the order drawn.
class LayerRecorder final : public FakeSurface
{
public:
    LayerRecorder(int clientWidth, int clientHeight);

    /// As if newly made at that client size, keeping only the memory it had.
    void reset(int clientWidth, int clientHeight);

    const std::vector<Mark> &persistentLayer() const { return m_persistent; }
    const std::vector<Mark> &transientLayer() const { return m_transient; }
    std::uint64_t clsCount() const { return m_clsCount; }

private:
    void record(const SurfaceCall &call) override;
    std::vector<Mark> &layer() { return settings().autoRedraw() ? m_persistent : m_transient; }

    std::vector<Mark> m_persistent;
    std::vector<Mark> m_transient;
    std::uint64_t m_clsCount = 0;
};
