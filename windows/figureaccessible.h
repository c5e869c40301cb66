#pragma once

#include "checkboxaccessible.h"
#include "figurewords.h"
#include "standardaccessible.h"
#include "ui/figuredescription.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

/// The figure as screen readers read it (MSAA): the client area as a graphic whose name and
/// description are the figure's words, and each check box described in the words for its
/// square; everything else, the controls as the client area's children among it, as the
/// system's own objects answer. After a change of the figure the readers are told of the words
/// that changed, at most once in an announcement interval.
class FigureAccessible final : public StandardAccessible
{
public:
    /// Check1, Check2, Check3. With one reference, held by the caller; throws RuntimeError when
    /// the system's object for the client area or for a box cannot be made, or as the figure's
    /// geometry does.
    FigureAccessible(HWND window, const std::array<HWND, 3> &checkBoxes, FigureWords::Inputs inputs,
                     FigureWords::Describe describe);

    /// Answers WM_GETOBJECT for the client area of Check1, Check2 or Check3, at 0, 1 or 2.
    LRESULT answerForCheckBox(std::size_t index, WPARAM flags);
    /// Run after every handler that may have changed the figure; throws RuntimeError as the
    /// figure's geometry does.
    void figureChanged();
    /// The timer whose message ends an announcement interval.
    static constexpr UINT_PTR announcementTimer = 1;
    void announcementIntervalEnded();

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;

private:
    ~FigureAccessible() override = default;
    void tell();

    HWND m_window;
    std::array<HWND, 3> m_checkBoxes;
    std::shared_ptr<FigureWords> m_words;
    std::array<Reference<CheckBoxAccessible>, 3> m_checkBoxObjects;
    /// The words as the readers know them, to tell next only what differs: as they stood when
    /// the first reader asked for them, then as the last events told them. The name is the
    /// same for every figure.
    ui::FigureDescription m_told;
    std::optional<std::chrono::steady_clock::time_point> m_lastTold;
    bool m_waiting = false;
};
