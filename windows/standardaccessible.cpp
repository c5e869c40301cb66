/*
 * Answers MSAA calls about a window's client area by handing them, arguments and results
 * unchanged, to the object that the system makes for that area. The constructor obtains that
 * object and the destructor releases it, so the forwarding methods use m_standard without a check.
 * Identity and lifetime are not forwarded: QueryInterface, AddRef and Release act on this object
 * and its own count, which keeps clients calling the overrides of a derived class.
 */
#include "standardaccessible.h"

#include "surface/runtimeerror.h"
#include "widetext.h"

// Interfaces are named by __uuidof: the IID_ constants of MinGW's import library for
// oleacc.dll resolve to an import thunk, not to the identifier.

StandardAccessible::StandardAccessible(HWND window)
{
    const HRESULT result = CreateStdAccessibleObject(window, LONG(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void **>(&m_standard));
    // A throw here leaves the destructor unrun, as construction has not finished, so its
    // unconditional Release does not meet a null m_standard.
    if (FAILED(result))
        throw RuntimeError("CreateStdAccessibleObject",
                           "the client area's accessible object cannot be made (" + std::to_string(result) + ")");
}

StandardAccessible::~StandardAccessible()
{
    m_standard->Release();
}

LRESULT StandardAccessible::answer(WPARAM flags)
{
    // The value is what the window procedure returns for WM_GETOBJECT. The caller's own reference
    // is not used up by it and still has to be released.
    return LresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible *>(this));
}

bool StandardAccessible::isSelf(const VARIANT &child)
{
    // The type comes first because lVal holds a value only under VT_I4. VT_I4 with 0 is the object
    // itself, while VT_I4 with 3 is a child.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT StandardAccessible::allocate(const std::string &utf8, BSTR *result)
{
    // A throw from here leaves the null that answerWords put in *result.
    const std::wstring text = wideText(utf8);
    *result = SysAllocStringLen(text.data(), UINT(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT StandardAccessible::QueryInterface(REFIID id, void **object)
{
    if (!object)
        return E_POINTER;
    // The three interfaces share one pointer, as COM compares objects by their IUnknown.
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible *>(this);
        // The pointer handed out is a reference of its own, which the receiver must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG StandardAccessible::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG StandardAccessible::Release()
{
    // The count starts at 1: a QueryInterface makes it 2, and two releases bring it to 0. The
    // local copy is needed because m_references is gone after the delete.
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return ULONG(references);
}

HRESULT StandardAccessible::GetTypeInfoCount(UINT *count)
{
    return m_standard->GetTypeInfoCount(count);
}

HRESULT StandardAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo **info)
{
    return m_standard->GetTypeInfo(index, locale, info);
}

HRESULT StandardAccessible::GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale, DISPID *ids)
{
    return m_standard->GetIDsOfNames(id, names, count, locale, ids);
}

HRESULT StandardAccessible::Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS *parameters,
                                 VARIANT *result, EXCEPINFO *exception, UINT *argumentError)
{
    return m_standard->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
}

HRESULT StandardAccessible::get_accParent(IDispatch **parent)
{
    return m_standard->get_accParent(parent);
}

// A derived class with children of its own must keep this count in step with get_accChild,
// accNavigate and accHitTest.
HRESULT StandardAccessible::get_accChildCount(LONG *count)
{
    return m_standard->get_accChildCount(count);
}

HRESULT StandardAccessible::get_accChild(VARIANT child, IDispatch **object)
{
    return m_standard->get_accChild(child, object);
}

HRESULT StandardAccessible::get_accName(VARIANT child, BSTR *name)
{
    // S_FALSE, by which MSAA says that there is no such text, reaches the client as it is.
    return m_standard->get_accName(child, name);
}

HRESULT StandardAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    return m_standard->get_accDescription(child, description);
}

HRESULT StandardAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    return m_standard->get_accRole(child, role);
}

HRESULT StandardAccessible::get_accValue(VARIANT child, BSTR *value)
{
    return m_standard->get_accValue(child, value);
}

HRESULT StandardAccessible::get_accState(VARIANT child, VARIANT *state)
{
    return m_standard->get_accState(child, state);
}

HRESULT StandardAccessible::get_accHelp(VARIANT child, BSTR *help)
{
    return m_standard->get_accHelp(child, help);
}

HRESULT StandardAccessible::get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic)
{
    return m_standard->get_accHelpTopic(file, child, topic);
}

HRESULT StandardAccessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    return m_standard->get_accKeyboardShortcut(child, shortcut);
}

HRESULT StandardAccessible::get_accFocus(VARIANT *child)
{
    return m_standard->get_accFocus(child);
}

HRESULT StandardAccessible::get_accSelection(VARIANT *children)
{
    return m_standard->get_accSelection(children);
}

HRESULT StandardAccessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    return m_standard->get_accDefaultAction(child, action);
}

HRESULT StandardAccessible::accSelect(LONG flags, VARIANT child)
{
    return m_standard->accSelect(flags, child);
}

// The rectangle is in screen coordinates, as is the point that accHitTest takes.
HRESULT StandardAccessible::accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child)
{
    return m_standard->accLocation(left, top, width, height, child);
}

HRESULT StandardAccessible::accNavigate(LONG direction, VARIANT start, VARIANT *end)
{
    return m_standard->accNavigate(direction, start, end);
}

HRESULT StandardAccessible::accHitTest(LONG left, LONG top, VARIANT *child)
{
    return m_standard->accHitTest(left, top, child);
}

HRESULT StandardAccessible::accDoDefaultAction(VARIANT child)
{
    return m_standard->accDoDefaultAction(child);
}

HRESULT StandardAccessible::put_accName(VARIANT child, BSTR name)
{
    return m_standard->put_accName(child, name);
}

HRESULT StandardAccessible::put_accValue(VARIANT child, BSTR value)
{
    return m_standard->put_accValue(child, value);
}
