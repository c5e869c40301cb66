// A screen reader's first steps, for the tests: finds the program's window, reads the client
// area's accessible object as a screen reader does (AccessibleObjectFromWindow), and prints
// its role, name and description in UTF-8, one to a line; with "wait", first waits for the
// figure's description to change (EVENT_OBJECT_DESCRIPTIONCHANGE) within the seconds given.
//
//   accessibleclient read
//   accessibleclient wait SECONDS

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

HWND programWindow()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (HWND window = FindWindowW(L"pythagoras.Form1", nullptr))
            return window;
        Sleep(100);
    }
    return nullptr;
}

std::string utf8(const wchar_t *text)
{
    if (!text)
        return "(none)";
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    return result;
}

bool descriptionChanged = false;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_DESCRIPTIONCHANGE && object == LONG(OBJID_CLIENT) && child == CHILDID_SELF)
        descriptionChanged = true;
}

int fail(const char *what, HRESULT result)
{
    std::printf("FAIL %s: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return 1;
}

}

int main(int argc, char **argv)
{
    const bool wait = argc == 3 && std::string(argv[1]) == "wait";
    if (!wait && !(argc == 2 && std::string(argv[1]) == "read")) {
        std::fprintf(stderr, "usage: accessibleclient read | wait SECONDS\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = programWindow();
    if (!window)
        return fail("no window of the program", E_FAIL);
    if (wait) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                             onEvent, process, 0, WINEVENT_OUTOFCONTEXT);
        if (!hook)
            return fail("SetWinEventHook", HRESULT_FROM_WIN32(GetLastError()));
        std::printf("listening\n");
        std::fflush(stdout);
        const DWORD deadline = GetTickCount() + DWORD(std::atoi(argv[2]) * 1000);
        while (!descriptionChanged && GetTickCount() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        UnhookWinEvent(hook);
        if (!descriptionChanged)
            return fail("no description change within the time given", E_FAIL);
        std::printf("description changed\n");
    }
    IAccessible *figure = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void **>(&figure));
    if (FAILED(found) || !figure)
        return fail("AccessibleObjectFromWindow", found);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    BSTR name = nullptr;
    BSTR description = nullptr;
    HRESULT result = figure->get_accRole(self, &role);
    if (FAILED(result))
        return fail("get_accRole", result);
    result = figure->get_accName(self, &name);
    if (FAILED(result))
        return fail("get_accName", result);
    result = figure->get_accDescription(self, &description);
    if (FAILED(result))
        return fail("get_accDescription", result);
    std::printf("role %ld\nname %s\ndescription %s\n", role.vt == VT_I4 ? role.lVal : -1L, utf8(name).c_str(),
                utf8(description).c_str());
    SysFreeString(name);
    SysFreeString(description);
    figure->Release();
    return 0;
}
