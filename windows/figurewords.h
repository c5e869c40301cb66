#pragma once

#include "ui/figuredescription.h"

#include <functional>
#include <optional>

/// The figure's words as they stand, made again only when what they are made from changed:
/// one cache for the accessible objects of the client area and of the check boxes.
class FigureWords
{
public:
    /// The words' inputs as they are now, and the words made from them.
    using Inputs = std::function<ui::DescriptionInputs()>;
    using Describe = std::function<ui::FigureDescription(const ui::DescriptionInputs &)>;

    FigureWords(Inputs inputs, Describe describe);

    /// Throws RuntimeError as the figure's geometry does.
    const ui::FigureDescription &now();

private:
    Inputs m_inputs;
    Describe m_describe;
    std::optional<ui::DescriptionInputs> m_described;
    ui::FigureDescription m_words;
};
