/*
 * Registers the shared test components once here, since several tests include their header.
 */
#include "feedback_cases.h"

namespace feedback_cases {
PLATFORM_REGISTER_COMPONENT(TestCoin);
PLATFORM_REGISTER_COMPONENT(Marker);
PLATFORM_REGISTER_COMPONENT(BareSettings);
}  // namespace feedback_cases
