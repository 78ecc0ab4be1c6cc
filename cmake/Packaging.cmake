# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` installs,
# under /usr, with its dependencies found by dpkg-shlibdeps.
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

include(CPack)
