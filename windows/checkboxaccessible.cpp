/*
 * Answers for a check box's description with the figure's current words, leaving its children to
 * the base class.
 */
#include "checkboxaccessible.h"

#include <utility>

CheckBoxAccessible::CheckBoxAccessible(HWND box, std::size_t index, std::shared_ptr<FigureWords> words)
    : StandardAccessible(box), m_index(index), m_words(std::move(words))
{
}

HRESULT CheckBoxAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (!isSelf(child))
        return StandardAccessible::get_accDescription(child, description);
    // The index is unchecked and must stay below 3; 0 is Check1.
    return answerWords("accDescription", description, [&] { return m_words->now().checkBoxes[m_index]; });
}
