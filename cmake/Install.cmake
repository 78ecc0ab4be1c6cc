# Where an install puts things: the programs in bin/, which is on the PATH under any prefix
# (/usr, /usr/local, ~/.local) and where Fedora wants them; Debian's package chooses games/ with
# -DZARP2_INSTALL_GAMESDIR=games, as its layout for games asks. Everything else by GNUInstallDirs.
include(GNUInstallDirs)
if(WIN32)
  # On Windows the programs lie in the top of the installation's own folder.
  set(ZARP2_INSTALL_GAMESDIR . CACHE STRING "Where the programs are installed, under the prefix")
else()
  set(ZARP2_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the programs are installed, under the prefix")
endif()
set(ZARP2_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zarp2)

# zarp2_install_gzipped(SOURCE DESTINATION): installs SOURCE compressed as SOURCE's name plus .gz,
# with gzip -9n (no name or time stamp inside, so the same file makes the same package).
function(zarp2_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(zipped ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${zipped}
                     COMMAND gzip -9n -c ${source} > ${zipped}
                     DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${destination}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${zipped})
  install(FILES ${zipped} DESTINATION ${destination})
endfunction()
