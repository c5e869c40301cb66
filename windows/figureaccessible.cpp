/*
 * Answers readers' questions about the window itself from the shared words, leaving those about
 * children to StandardAccessible, and raises an event for each description that changed. After a
 * change, figureChanged tells at once or starts a timer, whose message has to lead to
 * announcementIntervalEnded. Both paths end in tell, which compares the present words with those
 * last told.
 */
#include "figureaccessible.h"

#include <utility>

namespace {

// As on the desktop: a pointer moving every few milliseconds is told of at most ten times a
// second, the last state at the end of each interval.
constexpr std::chrono::milliseconds announcementInterval(100);

}

// m_told is filled through m_words, so m_words has to stay declared before it in the class.
FigureAccessible::FigureAccessible(HWND window, const std::array<HWND, 3> &checkBoxes, FigureWords::Inputs inputs,
                                   FigureWords::Describe describe)
    : StandardAccessible(window), m_window(window), m_checkBoxes(checkBoxes),
      m_words(std::make_shared<FigureWords>(std::move(inputs), std::move(describe))), m_told(m_words->now())
{
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i)
        m_checkBoxObjects[i].reset(new CheckBoxAccessible(m_checkBoxes[i], i, m_words));
}

LRESULT FigureAccessible::answerForCheckBox(std::size_t index, WPARAM flags)
{
    return m_checkBoxObjects[index]->answer(flags);
}

void FigureAccessible::figureChanged()
{
    // The pending timer's tell reads the words as they are then, so this change is not lost.
    if (m_waiting)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_lastTold && now - *m_lastTold < announcementInterval) {
        // Rounded up so that the wait is not cut short: 30.4 ms after the last telling, 69.6 ms
        // remain and the timer gets 70.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(announcementInterval - (now - *m_lastTold));
        m_waiting = SetTimer(m_window, announcementTimer, UINT(rest.count()), nullptr) != 0;
        if (m_waiting)
            return;
    }
    // Also reached when SetTimer fails, so the change is told early rather than dropped.
    tell();
}

void FigureAccessible::announcementIntervalEnded()
{
    // A window timer repeats until it is killed.
    KillTimer(m_window, announcementTimer);
    m_waiting = false;
    tell();
}

void FigureAccessible::tell()
{
    m_lastTold = std::chrono::steady_clock::now();
    const ui::FigureDescription &figure = m_words->now();
    const ui::FigureChanges changes = ui::changesBetween(m_told, figure);
    // A copy, since figure refers to the cache that a later now() overwrites.
    m_told = figure;
    if (changes.description)
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_window, LONG(OBJID_CLIENT), CHILDID_SELF);
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i)
        if (changes.checkBoxDescriptions[i])
            NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_checkBoxes[i], LONG(OBJID_CLIENT), CHILDID_SELF);
}

HRESULT FigureAccessible::get_accName(VARIANT child, BSTR *name)
{
    if (!isSelf(child))
        return StandardAccessible::get_accName(child, name);
    return answerWords("accName", name, [&] { return m_words->now().name; });
}

HRESULT FigureAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (!isSelf(child))
        return StandardAccessible::get_accDescription(child, description);
    return answerWords("accDescription", description, [&] { return m_words->now().description; });
}

HRESULT FigureAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (!isSelf(child))
        return StandardAccessible::get_accRole(child, role);
    if (!role)
        return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_GRAPHIC;
    return S_OK;
}
