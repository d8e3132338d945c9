# Shared compile flags: warnings (errors in CI), sanitizers, and no floating-point contraction so replays match.
add_library(puzzle_flags INTERFACE)
target_compile_options(puzzle_flags INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wno-missing-field-initializers
  -ffp-contract=off)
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
