# Binary packages straight from a build folder: `cpack -G DEB` (the default) or `cpack -G RPM`
# packs what `cmake --install` installs, under /usr. Distributions build from the source tarball
# instead (scripts/make-dist.sh) with debian/ or zarp2.spec; the source package CPack would make
# is refused, since it would pack the build folders too.
set(ZARP2_PACKAGE_MAINTAINER "The Zarp/2 developers <developers@zarp2.invalid>"
    CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarp2)
set(CPACK_PACKAGE_VENDOR "The Zarp/2 developers")
set(CPACK_PACKAGE_CONTACT "${ZARP2_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-sided strategy board game on a 7 by 7 board")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with a sans-serif font that fontconfig finds; the game is made for DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Blue and Red take turns moving a piece to an empty cell of a 7 by 7 board.
A move to a neighbouring cell clones the piece, a move two cells away jumps
it, and every opposing piece around the destination changes sides. Play Blue
against the computer at four strengths or play against a friend.
.
The package also holds zarp2-search, which runs the computer player on a
given position from the command line.")

# The RPM, for a quick local package: the licence, a real description, no standard folders owned.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Games)
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
string(REPLACE "\n.\n" "\n\n" CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_RPM_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/games /usr/share/applications /usr/share/metainfo /usr/share/icons /usr/share/icons/hicolor
    /usr/share/man /usr/share/man/man6 /usr/share/doc)
foreach(size 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${size} /usr/share/icons/hicolor/${size}/apps)
endforeach()

# Read by cpack itself: the archives' times from the commit, and no source package.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake.in ${PROJECT_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProject.cmake)
set(CPACK_SOURCE_GENERATOR TXZ)

include(CPack)
