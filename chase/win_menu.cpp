#include "chase/win_menu.h"

#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(Vok_WinMenu);
