# The project's version as a header (version.h), for every program that reports it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
  ${CMAKE_BINARY_DIR}/generated/version/version.h @ONLY)
add_library(zensora_version INTERFACE)
target_include_directories(zensora_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)
