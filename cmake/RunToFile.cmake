# cmake -DPROGRAM=... [-DEMULATOR=...] -DOUTPUT=... -P RunToFile.cmake: runs PROGRAM (through
# EMULATOR when given, as for a program built for the browser) and keeps what it prints in OUTPUT.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_FILE ${OUTPUT}.part RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
