# Test programs compile their files a few at a time as one unit: each file would otherwise compile GoogleTest's and
# the engine's templates anew, and the tests are most of the build. Names at file scope (in anonymous namespaces
# too) must therefore differ between the files of one test program.
#
# The test files themselves are compiled with less optimisation than the code they test (-O1, and -O0 under the
# sanitizers, where optimising them costs most): they run for milliseconds, and the libraries keep the build's own
# level, so what is tested is the code as it ships.
function(puzzle_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  puzzle_precompile(${target} TESTS)
  if(PUZZLE_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
