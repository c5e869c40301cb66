#pragma once

#include "figurewords.h"
#include "standardaccessible.h"

#include <cstddef>
#include <memory>

/// A check box as screen readers read it: the system's own object for the box, described in
/// what the figure's words say of the box's square, as on the desktop.
class CheckBoxAccessible final : public StandardAccessible
{
public:
    /// Check1, Check2 or Check3 at the index 0, 1 or 2. With one reference, held by the caller;
    /// throws RuntimeError when the system's object for the box cannot be made.
    CheckBoxAccessible(HWND box, std::size_t index, std::shared_ptr<FigureWords> words);

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;

private:
    ~CheckBoxAccessible() override = default;

    std::size_t m_index;
    std::shared_ptr<FigureWords> m_words;
};
