# What `cmake --install` puts in place (DESTDIR and --prefix are honoured):
#   lib/      the module and the client and framework libraries it loads, each with its
#             soname (libX.so.MAJOR) and its full version (libX.so.MAJOR.MINOR.PATCH)
#   include/qzusersettings/   the module's public headers, and the framework and platform
#             declarations they and the exported helper classes stand on
#   bin/      qzsettings and qztree
#   lib/cmake/QZUserSettings/ the package for find_package(QZUserSettings CONFIG)
#   lib/pkgconfig/qzusersettings.pc
# Installed programs and libraries find their libraries through a RUNPATH relative to
# themselves, so the installed tree may be moved as a whole.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(qz_libraries qzos qzframework qzframeworkwindows QZDBConnection QZSaveFile QZUserManage QZPDMFC QZSettingsStore
    QZUserSettings)
set(qz_include_root ${CMAKE_INSTALL_INCLUDEDIR}/qzusersettings)
set(qz_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QZUserSettings)

# The library version is the project's, without its fourth (build) number; the soname
# changes with the major number only.
set_target_properties(${qz_libraries} PROPERTIES
  VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH qz_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(qzsettings qztree PROPERTIES INSTALL_RPATH "$ORIGIN/${qz_bin_to_lib}")

# Callers include <QZUserSettings/...>, <fw/...> and the platform declarations from one root.
target_include_directories(qzframework INTERFACE $<INSTALL_INTERFACE:${qz_include_root}>)

# Each file belongs to one component, and each component becomes one Debian package
# (cmake/Package.cmake): Runtime the shared libraries, Development what a program is built
# against, Tools the programs and what a desktop deployment of them uses.
install(TARGETS ${qz_libraries} qzplatform EXPORT QZUserSettingsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(TARGETS qzsettings qztree RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/QZUserSettings ${PROJECT_SOURCE_DIR}/framework/include/fw
  DESTINATION ${qz_include_root} COMPONENT Development FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${qz_include_root} COMPONENT Development
  FILES_MATCHING PATTERN "*.h")

install(EXPORT QZUserSettingsTargets NAMESPACE QZUserSettings:: DESTINATION ${qz_package_dir}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QZUserSettingsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QZUserSettingsConfig.cmake INSTALL_DESTINATION ${qz_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QZUserSettingsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QZUserSettingsConfig.cmake ${PROJECT_BINARY_DIR}/QZUserSettingsConfigVersion.cmake
  DESTINATION ${qz_package_dir} COMPONENT Development)

# pkg-config: the prefix is found from the .pc file's own place, so that an install with
# another --prefix or a DESTDIR still describes itself.
set(qz_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH qz_pkgconfig_to_prefix /${qz_pkgconfig_dir} /)
string(REGEX REPLACE "/$" "" qz_pkgconfig_to_prefix "${qz_pkgconfig_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/qzusersettings.pc.in ${PROJECT_BINARY_DIR}/qzusersettings.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qzusersettings.pc DESTINATION ${qz_pkgconfig_dir} COMPONENT Development)

# What a desktop deployment of the tools uses: their manual pages and the bash completion (made
# from their tables at build time), the log-on unit with the installed tool's path, and an example
# of the configuration file.
# The pages are installed compressed, as man reads them and as Debian requires.
foreach(page qzsettings qztree)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9nf --keep ${PROJECT_BINARY_DIR}/man/${page}.1
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1)
  add_custom_target(${page}-man-gz ALL DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_dependencies(${page}-man-gz ${page}-man)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tools)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/completion/qzsettings DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  COMPONENT Tools)
# The unit names the tool by its installed path, which is known only when installing: a package
# installs into /usr whatever prefix the build folder was configured with.
install(CODE "
  set(QZ_INSTALLED_TOOL \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qzsettings\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/qzsettings-sync.service.in\"
                 \"${PROJECT_BINARY_DIR}/packaging/qzsettings-sync.service\" @ONLY)"
  COMPONENT Tools)
install(FILES ${PROJECT_BINARY_DIR}/packaging/qzsettings-sync.service DESTINATION lib/systemd/user COMPONENT Tools)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qzsettings.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/qzusersettings
  COMPONENT Tools)
