# zarp2_game_target(TARGET): marks TARGET as game code (core, ai, ui, dialogs, resources). It sees
# only the platform API headers, and a forced-include header forbids the C library calls that
# would bypass the platform (files, console, clock, environment, random numbers).
function(zarp2_game_target target)
  target_link_libraries(${target} PUBLIC zarp2_platform_api)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/game_poison.h)
endfunction()
