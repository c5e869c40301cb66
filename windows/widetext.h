#pragma once

#include <string>
#include <string_view>

/// A text of the core's, which are all UTF-8, in the UTF-16 that Windows takes. Throws
/// RuntimeError for a text that is not UTF-8, as the error of the operation that needs it.
std::wstring wideText(std::string_view utf8, const char *operation = "MultiByteToWideChar");
