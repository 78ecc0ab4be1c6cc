# Fails when a Windows PROGRAM needs a DLL that Windows itself does not bring (mingw's C++ or
# thread runtime, a zlib1.dll): the program is copied alone, and must start on any Windows 10.
# Run as: cmake -DOBJDUMP=objdump -DPROGRAM=path -P this-file
cmake_minimum_required(VERSION 3.20)
# The DLLs of Windows' own that the programs may import, in lower case.
set(system_dlls advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt ole32 oleaut32
    shcore shell32 shlwapi user32 uxtheme version winmm)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers ERROR_VARIABLE problem
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}: ${problem}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM} shows no imports; cannot tell what it needs")
endif()
foreach(import IN LISTS imports)
  string(REGEX REPLACE "DLL Name: *" "" dll "${import}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  # The API sets (api-ms-win-*) are Windows' own as well.
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${PROGRAM} needs ${dll}, which Windows does not bring")
  endif()
endforeach()
