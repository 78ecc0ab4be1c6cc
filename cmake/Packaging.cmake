# Packages are made from the source tarball, not from a build folder: `cmake --build BUILD
# --target dist` (or scripts/make-dist.sh) makes zarp2-VERSION.tar.xz of the checked-out commit,
# from which debian/ and zarp2.spec build the Debian package and the RPM.
add_custom_target(dist
                  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-dist.sh --output ${PROJECT_BINARY_DIR}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  COMMENT "Making the source tarball of the checked-out commit" VERBATIM)
