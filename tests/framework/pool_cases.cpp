/*
 * Registers the four pooled test classes as components with the platform.
 */
#include "pool_cases.h"

namespace pool_cases {
PLATFORM_REGISTER_COMPONENT(Chip);
PLATFORM_REGISTER_COMPONENT(Shared);
PLATFORM_REGISTER_COMPONENT(Badge);
PLATFORM_REGISTER_COMPONENT(Sleeper);
}  // namespace pool_cases
