#pragma once

/// Writes a line where Windows programs report: the debugger's output, and standard error
/// when the program has one (started from a console or with its output redirected).
void reportToDebugger(const wchar_t *text) noexcept;
