# Test programs compile their files a few at a time as one unit: each file would otherwise compile GoogleTest's and
# the engine's templates anew, and the tests are most of the build. Names at file scope (in anonymous namespaces
# too) must therefore differ between the files of one test program.
function(puzzle_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  puzzle_precompile(${target} TESTS)
endfunction()
