#include "form1.h"
#include "resourceids.h"
#include "windowsreport.h"

#include "ui/eventboundary.h"

#include <windows.h>

namespace {

// The program's own face, the subset that the page and the Linux program carry, which stands in
// for the designed Japanese Gothic: it holds every character the window shows, so the window
// looks the same on a PC without a Japanese font.
void loadProgramFace(HINSTANCE instance)
{
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(ProgramFace), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    void *face = loaded ? LockResource(loaded) : nullptr;
    DWORD faces = 0;
    if (!face || !AddFontMemResourceEx(face, SizeofResource(instance, resource), nullptr, &faces) || faces == 0)
        reportToDebugger(L"pythagoras: the window's face could not be loaded; the system's fonts stand in for it\n");
}

}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // The accessible object's words travel as COM strings; without COM the figure is
    // drawn all the same, and screen readers get nothing of it.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        reportToDebugger(L"pythagoras: COM cannot be initialised; screen readers cannot read the figure\n");
    loadProgramFace(instance);
    Form1 *form = nullptr;
    dispatch("Load", [&] { form = &Form1::create(instance); });
    if (!form)
        return 1;
    form->show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog manager moves the focus from box to box with Tab.
        if (IsDialogMessageW(form->window(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
