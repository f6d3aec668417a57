# `cpack -G DEB` (and `make package`) makes three Debian packages from the install components:
#   libqzusersettings1     Runtime: the shared libraries with their sonames
#   libqzusersettings-dev  Development: headers, CMake package, pkg-config file, the .so links
#   qzsettings             Tools: qzsettings, qztree, manual page, completion, user unit, example
# Packages install into /usr. The dependencies on other packages are computed from the
# binaries by dpkg-shlibdeps; the -dev and tools packages depend on the runtime package of
# exactly their own version.
set(qz_components Runtime Development Tools)
set(CPACK_PACKAGE_CONTACT "QZUserSettings developers <qzusersettings@example.com>"
    CACHE STRING "Maintainer of the Debian packages: name <address>")

# Every package carries its copyright and changelog under /usr/share/doc/<package>/ (the
# packages are native: made here, with no Debian revision, so the changelog is changelog.gz);
# the changelog is compressed the way Debian's tools compress it (gzip -9n: no name or time).
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nf --keep ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(qz_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

set(qz_deb_names libqzusersettings${PROJECT_VERSION_MAJOR} libqzusersettings-dev qzsettings)
foreach(component name IN ZIP_LISTS qz_components qz_deb_names)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name})
  set(CPACK_DEBIAN_${upper}_FILE_NAME DEB-DEFAULT)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${name} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${qz_components})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runtime package tells dpkg-shlibdeps which package provides its sonames, and has
# ldconfig run when it is installed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The tools' own libraries are not installed on the packaging machine: dpkg-shlibdeps finds
# them in the build folder and leaves them to the dependency on the runtime package.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_COMPONENT_TOOLS_DEPENDS Runtime)

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "user settings that roam between computers - shared libraries\nThe libraries that keep each user's settings in a database and copy them\nto and from the user's computer.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "user settings that roam between computers - development files\nHeaders, CMake package and pkg-config file for building programs against\nthe libraries.")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "user settings that roam between computers - command-line tools\nqzsettings syncs and pushes a user's settings at log-on and log-off;\nqztree draws a product structure. With a manual page, bash completion\nand a systemd user unit.")
include(CPack)
