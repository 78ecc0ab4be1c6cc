# Fails when PROGRAM carries the headless test driver: the shipped game links the platform
# alone, never its test support. Run as: cmake -DNM=nm -DPROGRAM=path -P this-file
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols ERROR_VARIABLE problem
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}: ${problem}")
endif()
# A program whose symbols were stripped would pass whatever it holds.
if(NOT symbols MATCHES "WinInitialize")
  message(FATAL_ERROR "${PROGRAM} shows no platform symbols; cannot tell what it links")
endif()
if(symbols MATCHES "HeadlessDriver")
  string(REGEX MATCH "[^\n]*HeadlessDriver[^\n]*" example "${symbols}")
  message(FATAL_ERROR "${PROGRAM} links the test driver, e.g. ${example}")
endif()
