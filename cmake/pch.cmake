# Precompiled headers: the standard library, nlohmann-json and the engine's core headers that nearly every file of
# the game-side code includes, parsed once per program or library instead of once per file. PUZZLE_PCH=OFF builds
# without them, so each file must still include what it uses (the fuzz build checks that).
option(PUZZLE_PCH "Precompile the common headers" ON)

set(PUZZLE_PCH_HEADERS
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
    <utility> <vector> <nlohmann/json.hpp>
    "${PROJECT_SOURCE_DIR}/platform/core/debug.h" "${PROJECT_SOURCE_DIR}/platform/core/object.h"
    "${PROJECT_SOURCE_DIR}/platform/core/schema.h")

# puzzle_precompile(target [TESTS]): TESTS adds GoogleTest and GoogleMock.
function(puzzle_precompile target)
  if(NOT PUZZLE_PCH)
    return()
  endif()
  set(headers ${PUZZLE_PCH_HEADERS})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
