# zarp2_game_code(TARGET): marks TARGET as game code (core, ai, ui, dialogs, resources): a
# forced-include header forbids the C library calls that would bypass the platform (files,
# console, clock, environment, random numbers).
function(zarp2_game_code target)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/game_poison.h)
endfunction()

# zarp2_game_target(TARGET): game code that talks to the platform; it sees only the platform API
# headers.
function(zarp2_game_target target)
  zarp2_game_code(${target})
  target_link_libraries(${target} PUBLIC zarp2_platform_api)
endfunction()

# zarp2_game_includes(TARGET): the include paths of game code: its own folder, and a root that
# holds only the game's folders (core/, ai/, ui/, dialogs/, resources/), so that "core/board.h"
# is found but nothing of the platform's inside is: game code reaches the platform through its
# API headers alone.
function(zarp2_game_includes target)
  set(root ${PROJECT_BINARY_DIR}/game-root)
  foreach(folder core ai ui dialogs resources)
    if(NOT EXISTS ${root}/${folder})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${root})
endfunction()
