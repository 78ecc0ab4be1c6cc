# The Windows packages: `cpack` in the cross-build's folder makes a 64-bit NSIS installer (Start
# menu shortcut, entry in Windows' list of programs, uninstaller) and a ZIP of the same files.
set(CPACK_GENERATOR NSIS ZIP)
# Packing builds nothing: scripts/build-windows.sh has built the programs, and the cross-build
# leaves out the test programs that need a POSIX system.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME Zarp2)
# The vendor names a registry key (Software\VENDOR\...): a name without a slash.
set(CPACK_PACKAGE_VENDOR Zarp2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zarp/2, a two-sided strategy board game on a 7 by 7 board")
set(CPACK_PACKAGE_FILE_NAME zarp2-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zarp2)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zarp2)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# A ZIP unpacks into a folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

set(CPACK_NSIS_PACKAGE_NAME "Zarp/2")
set(CPACK_NSIS_DISPLAY_NAME "Zarp/2")
# A 64-bit installer: the default 32-bit one would put a 64-bit program under the 32-bit
# Program Files and read the 32-bit view of the registry.
# The Start menu folder's name is kept in the registry as given, but made without the slash
# of the display name: the uninstaller would look for it in a folder that is not there.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!define MUI_STARTMENUPAGE_DEFAULTFOLDER Zarp2")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/ui/zarp2.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/ui/zarp2.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME zarp2.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start menu's Zarp/2 keeps the settings in the user's application-data folder: the
# program's own folder under Program Files is not the user's to write.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Zarp2.lnk' '$INSTDIR\\\\zarp2.exe' '--xdg-profile' '$INSTDIR\\\\zarp2.exe' 0")
# With the shortcut, the vendor's key goes, once the installation's key inside it is gone.
# The player's settings in %APPDATA%\Zarp2 are the player's, and stay.
set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Zarp2.lnk'\nDeleteRegKey /ifempty SHCTX 'Software\\\\Zarp2'")

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

include(CPack)
