// A screen reader's first steps, for the tests: finds the program's window and reads, as a
// screen reader does (AccessibleObjectFromWindow), the client area's accessible object and
// then each check box's. It prints in UTF-8, one to a line, the figure's role, name and
// description, then each box's name and description as "Check1.name" and so on. With "wait",
// it first waits, within the seconds given, until each object named (figure, Check1, Check2,
// Check3) has been told of a new description (EVENT_OBJECT_DESCRIPTIONCHANGE), and prints
// the objects told of one in that time and a moment after, on a line "told".
//
//   accessibleclient read
//   accessibleclient wait SECONDS OBJECT...

#include <windows.h>
#include <oleacc.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The figure's window, then Check1, Check2 and Check3, by the names the tests give them.
constexpr std::array<const char *, 4> objectNames{"figure", "Check1", "Check2", "Check3"};
std::array<HWND, 4> objects{};
std::array<bool, 4> told{};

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

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (event != EVENT_OBJECT_DESCRIPTIONCHANGE || object != LONG(OBJID_CLIENT) || child != CHILDID_SELF)
        return;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (window == objects[i])
            told[i] = true;
}

int fail(const char *what, HRESULT result)
{
    std::printf("FAIL %s: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return 1;
}

// Handles the messages that reach the client until the time given has passed or, when it is
// given, until every object it names has been told of a new description.
void pumpEvents(DWORD milliseconds, const std::array<bool, 4> *awaited)
{
    const auto allTold = [&] {
        for (std::size_t i = 0; i < told.size(); ++i)
            if ((*awaited)[i] && !told[i])
                return false;
        return true;
    };
    const DWORD deadline = GetTickCount() + milliseconds;
    while (!(awaited && allTold()) && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
}

// Prints an object's name and description, and its role when asked, each on a line that
// begins with the prefix given.
int read(HWND window, const std::string &prefix, bool withRole)
{
    IAccessible *object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void **>(&object));
    if (FAILED(found) || !object)
        return fail("AccessibleObjectFromWindow", found);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (withRole) {
        VARIANT role;
        VariantInit(&role);
        const HRESULT result = object->get_accRole(self, &role);
        if (FAILED(result))
            return fail("get_accRole", result);
        std::printf("%srole %ld\n", prefix.c_str(), role.vt == VT_I4 ? role.lVal : -1L);
    }
    BSTR name = nullptr;
    BSTR description = nullptr;
    HRESULT result = object->get_accName(self, &name);
    if (FAILED(result))
        return fail("get_accName", result);
    result = object->get_accDescription(self, &description);
    if (FAILED(result))
        return fail("get_accDescription", result);
    std::printf("%sname %s\n%sdescription %s\n", prefix.c_str(), utf8(name).c_str(), prefix.c_str(),
                utf8(description).c_str());
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return 0;
}

}

int main(int argc, char **argv)
{
    const bool wait = argc >= 4 && std::string(argv[1]) == "wait";
    std::array<bool, 4> awaited{};
    for (int i = 3; wait && i < argc; ++i) {
        std::size_t known = 0;
        while (known < objectNames.size() && objectNames[known] != std::string(argv[i]))
            ++known;
        if (known == objectNames.size())
            return fail(argv[i], E_INVALIDARG);
        awaited[known] = true;
    }
    if (!wait && !(argc == 2 && std::string(argv[1]) == "read")) {
        std::fprintf(stderr, "usage: accessibleclient read | wait SECONDS OBJECT...\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = programWindow();
    if (!window)
        return fail("no window of the program", E_FAIL);
    objects[0] = window;
    // The boxes' identifiers are their numbers.
    for (int box = 1; box <= 3; ++box)
        objects[std::size_t(box)] = GetDlgItem(window, box);
    if (wait) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                             onEvent, process, 0, WINEVENT_OUTOFCONTEXT);
        if (!hook)
            return fail("SetWinEventHook", HRESULT_FROM_WIN32(GetLastError()));
        std::printf("listening\n");
        std::fflush(stdout);
        pumpEvents(DWORD(std::atoi(argv[2]) * 1000), &awaited);
        // A moment more, for any event told with those but not awaited.
        pumpEvents(300, nullptr);
        UnhookWinEvent(hook);
        std::string toldLine = "told";
        for (std::size_t i = 0; i < told.size(); ++i)
            if (told[i])
                toldLine += std::string(" ") + objectNames[i];
        std::printf("%s\n", toldLine.c_str());
    }
    if (const int failed = read(window, "", true))
        return failed;
    for (std::size_t box = 1; box < objects.size(); ++box)
        if (const int failed = read(objects[box], std::string(objectNames[box]) + ".", false))
            return failed;
    return 0;
}
