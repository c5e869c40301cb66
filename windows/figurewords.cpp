/*
 * Compares fresh inputs with those last described on each call.
 */
#include "figurewords.h"

#include <utility>

FigureWords::FigureWords(Inputs inputs, Describe describe)
    : m_inputs(std::move(inputs)), m_describe(std::move(describe))
{
}

const ui::FigureDescription &FigureWords::now()
{
    const ui::DescriptionInputs inputs = m_inputs();
    if (inputs == m_described)
        return m_words;
    m_words = m_describe(inputs);
    // Set last, so a throwing m_describe leaves the old pair matching.
    m_described = inputs;
    return m_words;
}
