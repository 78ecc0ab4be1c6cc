# Fails when the game's libraries hold a program-wide variable that is neither put back by
# resetProgramState() nor named a cache below (docs/architecture.md says why each needs no
# reset). Run as: cmake -DNM=nm "-DLIBRARIES=a.a|b.a" -P this-file
cmake_minimum_required(VERSION 3.20)
set(reset_at_start
    # core/reset.cpp
    anchorBlock board game computerBoard computerMove passNoticeShowing randomState
    # ui/entry.cpp and ui/renderer.cpp
    boardCursor blueScoreText redScoreText bluePieceBitmap squareBitmap redPieceBitmap
    blueSelectedBitmap redSelectedBitmap)
set(caches
    # the search's memory of boards, keyed by the search that wrote it
    traces searchTag keepTraces leaves
    # the build of the search this CPU runs, and the list of builds with that answer in it
    choose variants)

string(REPLACE "|" ";" libraries "${LIBRARIES}")
set(unknown "")
set(found 0)
foreach(library IN LISTS libraries)
  execute_process(COMMAND ${NM} -C --defined-only ${library} OUTPUT_VARIABLE symbols
                  ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${library}: ${problem}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # Writable data: initialised (d, D) or zeroed (b, B).
    if(NOT line MATCHES "^[0-9a-f]+ [bBdD] (.*)$")
      continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    # What the compiler adds is no variable: a sanitizer's own records (__odr_asan., __asan_...)
    # and, in Windows objects, the sections themselves (.bss, .data, .ctors).
    if(symbol MATCHES "^(guard variable|vtable|typeinfo|__|\\.)")
      continue()
    endif()
    math(EXPR found "${found} + 1")
    string(REGEX REPLACE "^.*::" "" name "${symbol}")
    if(NOT name IN_LIST reset_at_start AND NOT name IN_LIST caches)
      list(APPEND unknown "${symbol} (${library})")
    endif()
  endforeach()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "no variables found in ${LIBRARIES}: cannot tell what they hold")
endif()
if(unknown)
  list(JOIN unknown "\n  " text)
  message(FATAL_ERROR "program-wide variables that nothing resets and no one named a cache:\n  ${text}\n"
                      "Reset them in resetProgramState() and list them in ${CMAKE_CURRENT_LIST_FILE}")
endif()
