/*
 * Converts UTF-8 to UTF-16 in two passes, one to measure and one to fill.
 */
#include "widetext.h"

#include "surface/runtimeerror.h"

#include <windows.h>

std::wstring wideText(std::string_view utf8, const char *operation)
{
    // Windows fails a conversion of length 0, which would pass for invalid text.
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0)
        throw RuntimeError(operation, "the text is not UTF-8");
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}
