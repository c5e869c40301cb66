#include "windowsreport.h"

#include "ui/eventboundary.h"

#include <windows.h>

#include <string>

void reportToDebugger(const wchar_t *text) noexcept
{
    OutputDebugStringW(text);
    HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE
        || GetFileType(standardError) == FILE_TYPE_UNKNOWN)
        return;
    // UTF-8, as the other front ends write; a console takes it in its own code page.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return;
    try {
        std::string utf8(std::size_t(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
        DWORD written = 0;
        WriteFile(standardError, utf8.data(), DWORD(length - 1), &written, nullptr);
    } catch (...) {
        // Out of memory: the debugger has the report already.
    }
}

void reportAbandonedHandler(const char *event, const std::exception *error) noexcept
{
    // Reporting must not throw in turn: the boundary is the last place that could catch it.
    try {
        const std::string report = std::string("pythagoras: ") + event + ": " + (error ? error->what() : "unknown error")
                                   + "\n";
        std::wstring wide(report.size(), L'\0');
        wide.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, report.data(), int(report.size()), wide.data(),
                                                    int(wide.size()))));
        reportToDebugger(wide.c_str());
    } catch (...) {
        reportToDebugger(L"pythagoras: an error could not be reported\n");
    }
}
