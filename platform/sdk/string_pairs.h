// Ordered name/value lists: the parameters of analytics events, attribution callbacks and push message data,
// kept in the order the caller gave them so what is written out reads as it was sent.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::sdk {

using StringPairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace platform::sdk
