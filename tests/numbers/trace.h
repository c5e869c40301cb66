#pragma once

#include <string>

/// A number exactly, as a hexadecimal floating-point literal spelled from its bits: a float
/// ends in f ("0x1.8p+3f"), a double does not ("0x1.8p+3"). The C libraries' %a differ in
/// their spelling, so the same bits would not give the same line on every platform.
std::string exact(float value);
std::string exact(double value);

/// Writes one line of the harness's output to standard output.
void writeLine(const std::string &text);

/// The lines written so far.
long linesWritten();
