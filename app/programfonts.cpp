#include "app/programfonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace {

// No font directory: the one face is the window's own, which Qt adds from the program's
// resources; so the start costs the same however many fonts the machine has. The rules are
// those with which the picture is made, Debian's for that face: antialiasing in grey, and
// slight hinting. Each is assigned, so that no desktop setting that Qt would otherwise
// consult (the X resources' hint style and subpixel order) changes the picture.
constexpr char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
  </match>
</fontconfig>
)";

}

void useProgramFontConfiguration()
{
    FcConfig *config = FcConfigCreate();
    // Replacing the current configuration before any is loaded keeps the machine's unread.
    if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(configuration), FcTrue)
        && FcConfigSetCurrent(config)) {
        // The current configuration holds its own reference now.
        FcConfigDestroy(config);
        return;
    }
    if (config)
        FcConfigDestroy(config);
    std::fputs("pythagoras: the program's font configuration could not be made; the system's stands in for it\n",
               stderr);
}
