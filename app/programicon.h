#pragma once

#include <QIcon>

/// The program's icon at every size the theme images come in, from the embedded resources.
QIcon programIcon();
