// A quick reader for content JSON. It builds the same value as nlohmann's parser with fewer allocations and no
// per-character bookkeeping, and declines (returns false, `out` unspecified) what it leaves to that parser,
// well-formed or not: \u escapes of surrogates, a byte order mark, numbers out of a double's range, nesting
// deeper than kMaxDepth, and every fault. Callers then use the full parser, which gives the value or the exact
// error message. Any thread; keeps no state.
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
