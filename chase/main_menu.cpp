#include "chase/main_menu.h"

#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(Vok_MainMenu);
