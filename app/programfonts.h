#pragma once

/// Makes the program's own font configuration the current one: the window's face and the
/// rendering rules of its picture, and nothing of the machine's fonts or font settings.
/// Called before Qt starts, which reads the configuration at its first text.
void useProgramFontConfiguration();
