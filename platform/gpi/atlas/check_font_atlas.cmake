# Renders the atlas afresh and fails when it differs from the checked-in one: the browser
# build would otherwise show other glyphs than the desktop build.
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zarp2-font-atlas failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the glyph atlas is out of date: copy ${OUTPUT} to ${EXPECTED}")
endif()
