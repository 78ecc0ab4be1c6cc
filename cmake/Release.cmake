# Release builds: the date of the source, the hardening flags, and what makes two builds of one
# source the same byte for byte wherever and whenever they are built.

# What the build stamps with a date (the manual pages) takes it from SOURCE_DATE_EPOCH, as
# dpkg-buildpackage sets it from debian/changelog; when it is unset, the time is the commit's:
# from git in a checkout, or from the line git archive wrote into the tarball
# (cmake/source-date-epoch, filled in through .gitattributes' export-subst).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source-date-epoch epoch LIMIT_COUNT 1)
  if(NOT epoch MATCHES "^[0-9]+$" AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH; without one (a tarball not made by git archive) the
# date is today's.
string(TIMESTAMP ZARP2_SOURCE_DATE "%Y-%m-%d" UTC)

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

option(ZARP2_HARDENING "Build with the stack protector, _FORTIFY_SOURCE and a read-only, eagerly bound relocation table" ON)
# The sanitizers bring their own checks, which _FORTIFY_SOURCE's replacements would hide; the
# browser build has no such linker; and mingw-w64 keeps the stack protector's and
# _FORTIFY_SOURCE's functions in a libssp of its own, which its static Windows build does not link.
if(ZARP2_HARDENING AND NOT EMSCRIPTEN AND NOT WIN32 AND NOT ZARP2_SANITIZE AND NOT ZARP2_FUZZ)
  # _FORTIFY_SOURCE works only where the compiler optimises, so not in Debug builds. A level the
  # packager's flags (dpkg-buildflags, rpm's optflags) or the compiler itself already set is kept.
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE
#error set already
#endif
int main() { return 0; }" ZARP2_FORTIFY_UNSET)
  unset(CMAKE_REQUIRED_FLAGS)
  if(ZARP2_FORTIFY_UNSET AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  check_cxx_compiler_flag(-fstack-protector-strong ZARP2_HAVE_STACK_PROTECTOR)
  if(ZARP2_HAVE_STACK_PROTECTOR)
    add_compile_options(-fstack-protector-strong)
  endif()
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" ZARP2_HAVE_BIND_NOW)
  if(ZARP2_HAVE_BIND_NOW)
    add_link_options(LINKER:-z,relro,-z,now)
  endif()
endif()

# The build's folders left out of what the compiler writes (debug information, __FILE__), so the
# objects, and the build ID the linker computes from them, do not depend on where the source
# and the build folder are. The build folder's map comes last: it is inside the source in a
# Debian build, and the last map that matches wins.
check_cxx_compiler_flag(-ffile-prefix-map=a=b ZARP2_HAVE_FILE_PREFIX_MAP)
if(ZARP2_HAVE_FILE_PREFIX_MAP AND NOT EMSCRIPTEN)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
