#pragma once

#include <QIcon>

namespace quorvane {

// The program's icon, drawn from the same picture that is installed for the
// desktop's menus.
QIcon AppIcon();

}  // namespace quorvane
