#include "figureaccessible.h"

#include "surface/runtimeerror.h"
#include "ui/eventboundary.h"
#include "widetext.h"

#include <string>
#include <utility>

// Interfaces are named by __uuidof: the IID_ constants of MinGW's import library for
// oleacc.dll resolve to an import thunk, not to the identifier.

namespace {

// As on the desktop: a pointer moving every few milliseconds is told of at most ten times a
// second, the last state at the end of each interval.
constexpr std::chrono::milliseconds announcementInterval(100);

bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT allocate(const std::string &utf8, BSTR *result)
{
    if (!result)
        return E_INVALIDARG;
    const std::wstring text = wideText(utf8);
    *result = SysAllocStringLen(text.data(), UINT(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

}

FigureAccessible *FigureAccessible::create(HWND window, Inputs inputs, Describe describe)
{
    IAccessible *standard = nullptr;
    const HRESULT result = CreateStdAccessibleObject(window, LONG(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void **>(&standard));
    if (FAILED(result))
        throw RuntimeError("CreateStdAccessibleObject",
                           "the client area's accessible object cannot be made (" + std::to_string(result) + ")");
    return new FigureAccessible(window, standard, std::move(inputs), std::move(describe));
}

FigureAccessible::FigureAccessible(HWND window, IAccessible *standard, Inputs inputs, Describe describe)
    : m_window(window), m_standard(standard), m_inputs(std::move(inputs)), m_describe(std::move(describe))
{
}

FigureAccessible::~FigureAccessible()
{
    m_standard->Release();
}

LRESULT FigureAccessible::answer(WPARAM flags)
{
    return LresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible *>(this));
}

void FigureAccessible::figureChanged()
{
    if (m_waiting)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_lastTold && now - *m_lastTold < announcementInterval) {
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(announcementInterval - (now - *m_lastTold));
        m_waiting = SetTimer(m_window, announcementTimer, UINT(rest.count()), nullptr) != 0;
        if (m_waiting)
            return;
    }
    tell();
}

void FigureAccessible::announcementIntervalEnded()
{
    KillTimer(m_window, announcementTimer);
    m_waiting = false;
    tell();
}

void FigureAccessible::tell()
{
    m_lastTold = std::chrono::steady_clock::now();
    const ui::FigureDescription &figure = words();
    const ui::FigureChanges changes = ui::changesBetween(m_told, figure);
    m_told = figure;
    if (changes.description)
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_window, LONG(OBJID_CLIENT), CHILDID_SELF);
}

const ui::FigureDescription &FigureAccessible::words()
{
    const ui::DescriptionInputs inputs = m_inputs();
    if (inputs == m_described)
        return m_words;
    m_words = m_describe(inputs);
    m_described = inputs;
    return m_words;
}

HRESULT FigureAccessible::QueryInterface(REFIID id, void **object)
{
    if (!object)
        return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FigureAccessible::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG FigureAccessible::Release()
{
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return ULONG(references);
}

HRESULT FigureAccessible::GetTypeInfoCount(UINT *count)
{
    return m_standard->GetTypeInfoCount(count);
}

HRESULT FigureAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo **info)
{
    return m_standard->GetTypeInfo(index, locale, info);
}

HRESULT FigureAccessible::GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale, DISPID *ids)
{
    return m_standard->GetIDsOfNames(id, names, count, locale, ids);
}

HRESULT FigureAccessible::Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS *parameters,
                                 VARIANT *result, EXCEPINFO *exception, UINT *argumentError)
{
    return m_standard->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
}

HRESULT FigureAccessible::get_accParent(IDispatch **parent)
{
    return m_standard->get_accParent(parent);
}

HRESULT FigureAccessible::get_accChildCount(LONG *count)
{
    return m_standard->get_accChildCount(count);
}

HRESULT FigureAccessible::get_accChild(VARIANT child, IDispatch **object)
{
    return m_standard->get_accChild(child, object);
}

// The words are made here, outside any handler: a failure is reported as an abandoned
// handler's, the client gets an error code, and the program goes on.
HRESULT FigureAccessible::get_accName(VARIANT child, BSTR *name)
{
    if (!isSelf(child))
        return m_standard->get_accName(child, name);
    try {
        return allocate(words().name, name);
    } catch (const std::exception &error) {
        reportAbandonedHandler("accName", &error);
        return E_FAIL;
    }
}

HRESULT FigureAccessible::get_accValue(VARIANT child, BSTR *value)
{
    return m_standard->get_accValue(child, value);
}

HRESULT FigureAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (!isSelf(child))
        return m_standard->get_accDescription(child, description);
    try {
        return allocate(words().description, description);
    } catch (const std::exception &error) {
        reportAbandonedHandler("accDescription", &error);
        return E_FAIL;
    }
}

HRESULT FigureAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (!isSelf(child))
        return m_standard->get_accRole(child, role);
    if (!role)
        return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_GRAPHIC;
    return S_OK;
}

HRESULT FigureAccessible::get_accState(VARIANT child, VARIANT *state)
{
    return m_standard->get_accState(child, state);
}

HRESULT FigureAccessible::get_accHelp(VARIANT child, BSTR *help)
{
    return m_standard->get_accHelp(child, help);
}

HRESULT FigureAccessible::get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic)
{
    return m_standard->get_accHelpTopic(file, child, topic);
}

HRESULT FigureAccessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    return m_standard->get_accKeyboardShortcut(child, shortcut);
}

HRESULT FigureAccessible::get_accFocus(VARIANT *child)
{
    return m_standard->get_accFocus(child);
}

HRESULT FigureAccessible::get_accSelection(VARIANT *children)
{
    return m_standard->get_accSelection(children);
}

HRESULT FigureAccessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    return m_standard->get_accDefaultAction(child, action);
}

HRESULT FigureAccessible::accSelect(LONG flags, VARIANT child)
{
    return m_standard->accSelect(flags, child);
}

HRESULT FigureAccessible::accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child)
{
    return m_standard->accLocation(left, top, width, height, child);
}

HRESULT FigureAccessible::accNavigate(LONG direction, VARIANT start, VARIANT *end)
{
    return m_standard->accNavigate(direction, start, end);
}

HRESULT FigureAccessible::accHitTest(LONG left, LONG top, VARIANT *child)
{
    return m_standard->accHitTest(left, top, child);
}

HRESULT FigureAccessible::accDoDefaultAction(VARIANT child)
{
    return m_standard->accDoDefaultAction(child);
}

HRESULT FigureAccessible::put_accName(VARIANT child, BSTR name)
{
    return m_standard->put_accName(child, name);
}

HRESULT FigureAccessible::put_accValue(VARIANT child, BSTR value)
{
    return m_standard->put_accValue(child, value);
}
