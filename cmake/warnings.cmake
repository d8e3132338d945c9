# Shared compile flags: warnings (errors in CI), sanitizers, no floating-point contraction so replays match, and
# the optimisation and debug-info levels that keep a build on a two-core machine short.
add_library(puzzle_flags INTERFACE)
target_compile_options(puzzle_flags INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wno-missing-field-initializers
  -ffp-contract=off)
# g++ 12 reports out-of-bounds copies inside its own std::string when it inlines string concatenation more deeply
# (precompiled headers and -O3 both make it do so): GCC bugs 105329, 105651 and 106199. AddressSanitizer finds real ones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(puzzle_flags INTERFACE -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow)
endif()
if(PUZZLE_WERROR)
  target_compile_options(puzzle_flags INTERFACE -Werror)
endif()
if(PUZZLE_SANITIZE)
  target_compile_options(puzzle_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(puzzle_flags INTERFACE -fsanitize=address,undefined)
endif()
if(PUZZLE_FUZZ)
  target_compile_options(puzzle_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(puzzle_flags INTERFACE -fsanitize=address,undefined)
endif()

# Line tables (-g1) give every backtrace, sanitizer report and profile its file and line, and compile a third faster
# than full debug info; PUZZLE_FULL_DEBUG_INFO=ON keeps the variables and types a debugger shows.
option(PUZZLE_FULL_DEBUG_INFO "Full debug info (-g) instead of line tables (-g1) in RelWithDebInfo builds" OFF)
if(NOT PUZZLE_FULL_DEBUG_INFO)
  target_compile_options(puzzle_flags INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
# Sanitised code at -O2 takes twice as long to compile as at -O1 and finds nothing more; -O1 still inlines enough
# that the tests run at a useful speed under the sanitizers. (Set in the configuration's flags, not as an option,
# so that a target's own -O comes after it and wins: see puzzle_unity_tests.)
if(PUZZLE_SANITIZE OR PUZZLE_FUZZ)
  foreach(config RELWITHDEBINFO RELEASE)
    string(REGEX REPLACE "-O[0-9s]" "-O1" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
endif()
