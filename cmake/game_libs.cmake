# How programs link the game-side libraries.
#
# Component classes register themselves from static initialisers, so every library is linked whole-archive. The
# libraries form one chain, each linking the one below it (platform <- localisation <- framework <- services <- the
# games), and a program names only the one library it stands on: naming a lower one as well would make the linker
# take that archive whole a second time (a duplicate definition of each of its symbols).
#
# Two libraries call code above them, file by file one way only: localisation dispatches the framework's messages
# and builds on its singleton bases, and the manager base's advert requests (header code in the framework) reach the
# service layer. A program that uses them stands on the library above.
function(puzzle_link_game_library target lib)
  set(top ${lib})
  if(lib STREQUAL "localisation")
    set(top framework)
  endif()
  if(top STREQUAL "framework" AND TARGET services)
    set(top services)
  endif()
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${top}>")
endfunction()
