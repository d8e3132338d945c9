#include "feedback_cases.h"

namespace feedback_cases {
PLATFORM_REGISTER_COMPONENT(TestCoin);
PLATFORM_REGISTER_COMPONENT(Marker);
}  // namespace feedback_cases
