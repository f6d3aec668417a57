# `make doc` (the `doc` target, also part of every build): the API reference of the installed
# headers, made by Doxygen from the headers' own comments into doc/html of the build folder,
# with the project's version. It covers the headers cmake/Install.cmake installs: the module's,
# the framework's and the declarations of the client's libraries, named as a caller includes
# them.
set(qz_doc_dirs ${PROJECT_SOURCE_DIR}/include/QZUserSettings ${PROJECT_SOURCE_DIR}/framework/include/fw
    ${PROJECT_SOURCE_DIR}/platform)
set(qz_doc_include_roots ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/framework/include
    ${PROJECT_SOURCE_DIR}/platform)
list(JOIN qz_doc_dirs " " QZ_DOC_INPUT)
list(JOIN qz_doc_include_roots " " QZ_DOC_STRIP)
set(QZ_DOC_OUTPUT ${PROJECT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/doc/Doxyfile @ONLY)

find_program(QZ_DOXYGEN doxygen)
if(QZ_DOXYGEN)
  list(TRANSFORM qz_doc_dirs APPEND /*.h OUTPUT_VARIABLE qz_doc_patterns)
  file(GLOB_RECURSE qz_doc_headers CONFIGURE_DEPENDS ${qz_doc_patterns})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/html/index.html
    COMMAND ${QZ_DOXYGEN} ${PROJECT_BINARY_DIR}/doc/Doxyfile
    DEPENDS ${PROJECT_BINARY_DIR}/doc/Doxyfile ${PROJECT_SOURCE_DIR}/docs/doxygen-filter.awk ${qz_doc_headers}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/doc
    COMMENT "API reference in ${PROJECT_BINARY_DIR}/doc/html/index.html")
  # Part of every build, as the -dev package carries the reference; Doxygen takes a second or
  # two, and runs again only when a header changed.
  add_custom_target(doc ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/html/index.html)
  # Installed with the development files, where Debian keeps a package's documentation.
  list(GET qz_deb_names 1 qz_dev_package)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/doc/html/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${qz_dev_package}/html
          COMPONENT Development)
else()
  message(STATUS "doxygen was not found: no API reference is made or installed (scripts/deps.sh installs doxygen)")
  add_custom_target(doc COMMAND ${CMAKE_COMMAND} -E echo "doc: doxygen was not found; scripts/deps.sh installs it"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
