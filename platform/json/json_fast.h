// A quick reader for the common case of content JSON: plain ASCII strings without escapes, numbers, and nesting
// up to a depth. It builds the same value as nlohmann's parser with fewer allocations and no per-character
// bookkeeping, and declines (returns false, `out` unspecified) anything else, well-formed or not: escapes,
// other characters, a byte order mark, numbers out of a double's range, faults. Callers then use the full parser,
// which gives the value or the exact error message. Any thread; keeps no state.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::json_fast {

// Deepest nesting read here; deeper text goes to the full parser.
inline constexpr int kMaxDepth = 256;

bool TryParse(std::string_view text, nlohmann::json& out);

// TryParse, else nlohmann::json::parse (which throws its usual exceptions on bad text).
nlohmann::json Parse(std::string_view text);

}  // namespace platform::json_fast
