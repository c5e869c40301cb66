#pragma once

#include "ui/eventboundary.h"

#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>

/// A window's client area as screen readers read it (MSAA): the system's own object for it,
/// to which every call is passed on. The program's objects derive from it, answer what they
/// say of themselves, and leave the rest to the system.
class StandardAccessible : public IAccessible
{
public:
    StandardAccessible(const StandardAccessible &) = delete;
    StandardAccessible &operator=(const StandardAccessible &) = delete;

    /// Answers WM_GETOBJECT for the client area.
    LRESULT answer(WPARAM flags);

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

protected:
    /// With one reference, held by the caller; throws RuntimeError when the system's object
    /// for the window's client area cannot be made.
    explicit StandardAccessible(HWND window);
    virtual ~StandardAccessible();

    /// Whether a call asks about the object itself rather than one of its children.
    static bool isSelf(const VARIANT &child);
    /// Words of the program's as a COM string for the client. They are made here, outside any
    /// handler: a failure is reported as an abandoned handler's, named after the property, the
    /// client gets an error code, and the program goes on.
    template <typename Words>
    static HRESULT answerWords(const char *property, BSTR *result, Words &&words);

private:
    static HRESULT allocate(const std::string &utf8, BSTR *result);

    LONG m_references = 1;
    IAccessible *m_standard = nullptr;
};

/// A COM object held by one reference, which goes with its holder.
struct ReleaseReference
{
    void operator()(IUnknown *object) const { object->Release(); }
};
template <typename Object>
using Reference = std::unique_ptr<Object, ReleaseReference>;

template <typename Words>
HRESULT StandardAccessible::answerWords(const char *property, BSTR *result, Words &&words)
{
    if (!result)
        return E_INVALIDARG;
    *result = nullptr;
    HRESULT answer = E_FAIL;
    dispatch(property, [&] { answer = allocate(words(), result); });
    return answer;
}
