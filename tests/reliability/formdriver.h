#pragma once

#include "streamevent.h"

class Form1;

namespace stream {

/// Carries one event to the window the way a user's action would arrive: through the
/// window system (QTest on the window handle, which routes presses to the control under
/// the pointer and grabs the mouse), as an event sent to the form, as a click, press or key
/// on a check box, an activation, or a resize; or as a repaint that Qt makes by itself.
void deliver(Form1 &form, const Event &event);

/// Shows the form at a small size and activates it, as at start-up.
void start(Form1 &form);

}
