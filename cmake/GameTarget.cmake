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
