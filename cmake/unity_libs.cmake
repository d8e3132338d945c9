# Compiles the libraries' and the app's files a few at a time as one unit: much cheaper builds, used where a
# second build must fit a two-core CI machine (the sanitizer build, the Release package through cmake/host/).
# Files whose file-scope names (anonymous namespaces included) clash with a neighbour's are compiled alone; a new
# clash shows up as a compile error in those builds: give the name a more particular spelling, or list the file
# below. Call after the libraries and the app are added.
function(puzzle_unity_libraries)
  set(_targets)
  foreach(lib platform framework services localisation chase line puzzle puzzle_app_core)
    if(TARGET ${lib})
      list(APPEND _targets ${lib})
    endif()
  endforeach()
  set_target_properties(${_targets} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GCC reads the batched sources as headers of the batch's unit and then warns of types from their anonymous
  # namespaces held in other types (coroutine frames included); in a source file of its own that is no fault.
  foreach(lib ${_targets})
    target_compile_options(${lib} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endforeach()
  set(_alone
      platform/audio/audio.cpp platform/core/engine.cpp platform/core/random.cpp platform/core/main_thread.cpp
      platform/input/input.cpp platform/input/pointer_router.cpp platform/render/render_system.cpp
      platform/render/text_cache.cpp platform/render/textures.cpp platform/sdk/services.cpp
      platform/text/text_rasterizer.cpp platform/ui/overlay.cpp framework/pool_mgr.cpp framework/ui_object_mask.cpp
      services/revenue_ad.cpp services/sdk.cpp chase/main_menu.cpp line/lose_menu.cpp line/rope.cpp)
  foreach(file ${_alone})
    get_filename_component(dir ${file} DIRECTORY)
    string(REGEX REPLACE "/.*" "" lib ${dir})
    if(TARGET ${lib})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${lib}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
