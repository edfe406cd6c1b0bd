# The automation contract compiled by widl: the C/C++ header, the identifier definitions and the
# type library quorvel.tlb, all in the build tree. Link kalvor_interface to get the header iquorvel.h
# and the IIDs.
set(KALVOR_INTERFACE_DIR ${CMAKE_BINARY_DIR}/interface)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvel.idl.in ${KALVOR_INTERFACE_DIR}/quorvel.idl @ONLY)

# widl resolves importlib("stdole2.tlb") against Wine's own copy for the target architecture.
if(KALVOR_WINEARCH STREQUAL "win64")
  set(stdole_hint /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
else()
  set(stdole_hint /usr/lib/i386-linux-gnu/wine/i386-windows)
endif()
find_path(KALVOR_STDOLE_DIR stdole2.tlb PATHS ${stdole_hint} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KALVOR_STDOLE_DIR)
  message(FATAL_ERROR "stdole2.tlb not found in ${stdole_hint}; run scripts/deps.sh")
endif()

set(KALVOR_TYPELIB ${KALVOR_INTERFACE_DIR}/quorvel.tlb)
add_custom_command(
  OUTPUT ${KALVOR_INTERFACE_DIR}/iquorvel.h ${KALVOR_INTERFACE_DIR}/quorvel_i.c ${KALVOR_TYPELIB}
  COMMAND ${KALVOR_WIDL} ${KALVOR_WIDL_FLAGS} -I/usr/include/wine/wine/windows -L${KALVOR_STDOLE_DIR}
          -h -H iquorvel.h -u -U quorvel_i.c -t -T quorvel.tlb quorvel.idl
  DEPENDS ${KALVOR_INTERFACE_DIR}/quorvel.idl
  WORKING_DIRECTORY ${KALVOR_INTERFACE_DIR}
  COMMENT "widl quorvel.idl"
  VERBATIM)
add_custom_target(kalvor_typelib DEPENDS ${KALVOR_TYPELIB})

add_library(kalvor_interface STATIC ${KALVOR_INTERFACE_DIR}/quorvel_i.c)
target_include_directories(kalvor_interface PUBLIC ${KALVOR_INTERFACE_DIR})
add_dependencies(kalvor_interface kalvor_typelib)
