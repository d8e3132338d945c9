/*
 * Only registers the component, which has no behaviour to define.
 */
#include "chase/grass.h"

#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(Vok_Grass);
