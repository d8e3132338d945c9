/*
 * Registers the pooled bin as a platform component.
 */
#include "chase/rubbish_bin.h"

#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(Vok_RubbishBin);
