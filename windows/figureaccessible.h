#pragma once

#include "ui/figuredescription.h"

#include <windows.h>
#include <oleacc.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

/// The client area as screen readers read it (MSAA): a graphic whose name and description are
/// the figure's words; everything else, the controls as its children among it, as the system's
/// own object for the client area answers. After a change of the figure the readers are told
/// of the words that changed, at most once in an announcement interval.
class FigureAccessible final : public IAccessible
{
public:
    /// The words' inputs as they are now, and the words made from them.
    using Inputs = std::function<ui::DescriptionInputs()>;
    using Describe = std::function<ui::FigureDescription(const ui::DescriptionInputs &)>;

    /// With one reference, held by the caller; throws RuntimeError when the system's object
    /// for the client area cannot be made.
    static FigureAccessible *create(HWND window, Inputs inputs, Describe describe);

    /// Answers WM_GETOBJECT for the client area.
    LRESULT answer(WPARAM flags);
    /// Run after every handler that may have changed the figure; throws RuntimeError as the
    /// figure's geometry does.
    void figureChanged();
    /// The timer whose message ends an announcement interval.
    static constexpr UINT_PTR announcementTimer = 1;
    void announcementIntervalEnded();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS *parameters,
                                     VARIANT *result, EXCEPINFO *exception, UINT *argumentError) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    FigureAccessible(HWND window, IAccessible *standard, Inputs inputs, Describe describe);
    ~FigureAccessible();
    /// The words for the figure as it stands, made again only when their inputs changed.
    const ui::FigureDescription &words();
    void tell();

    LONG m_references = 1;
    HWND m_window;
    IAccessible *m_standard;
    Inputs m_inputs;
    Describe m_describe;
    std::optional<ui::DescriptionInputs> m_described;
    ui::FigureDescription m_words;
    /// The words as the last events told them, none before the first, to tell next only what
    /// differs from them. The name is the same for every figure.
    ui::FigureDescription m_told;
    std::optional<std::chrono::steady_clock::time_point> m_lastTold;
    bool m_waiting = false;
};
