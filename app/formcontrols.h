#pragma once

#include "ui/formdesign.h"

class QCheckBox;
class QLabel;
class QWidget;

/// The window's controls, named as the figure's design names them.
struct FormControls
{
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
};

/// Gives the window its title, font and designed size, and builds its labels and check
/// boxes in the top-left corner with their places, tints, fonts and tab order.
FormControls buildFormControls(QWidget &form);
