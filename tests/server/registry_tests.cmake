# The registry-script interpreter over an in-memory registry, in both builds.
kalvor_add_test(registry_script_tests
  ${CMAKE_CURRENT_LIST_DIR}/registry_script_test.cpp ${CMAKE_CURRENT_LIST_DIR}/memory_registry.cpp)
target_link_libraries(registry_script_tests PRIVATE kalvor_registry_script)
target_compile_definitions(registry_script_tests PRIVATE
  KALVOR_REGISTRY_SCRIPT_FILE="${KALVOR_REGISTRY_SCRIPT_DIR}/kalvor60.rgs"
  KALVOR_CLSID="${KALVOR_CLSID_QUORVEL}")

if(WIN32)
  # Resource-only modules to register: one with the script and the type library, one with the script only
  # (for the ".tlb" fallback).
  foreach(fixture registration_fixture registration_fixture_script_only)
    add_library(${fixture} SHARED ${CMAKE_CURRENT_LIST_DIR}/registration_fixture.rc)
    set_target_properties(${fixture} PROPERTIES PREFIX "" LINKER_LANGUAGE C)
    target_include_directories(${fixture} PRIVATE ${KALVOR_REGISTRY_SCRIPT_DIR} ${KALVOR_INTERFACE_DIR})
    add_dependencies(${fixture} kalvor_typelib)
  endforeach()
  target_compile_definitions(registration_fixture_script_only PRIVATE KALVOR_WITHOUT_TYPELIB)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/registration_fixture.rc PROPERTIES OBJECT_DEPENDS
    "${KALVOR_TYPELIB};${KALVOR_REGISTRY_SCRIPT_DIR}/kalvor60.rgs")

  # Reads the class entries back; also used by the tests of the registration exports.
  add_library(kalvor_registered_entries STATIC ${CMAKE_CURRENT_LIST_DIR}/registered_entries.cpp)
  target_include_directories(kalvor_registered_entries PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(kalvor_registered_entries PUBLIC GTest::gtest kalvor_interface kalvor_registration advapi32 ole32)

  kalvor_add_test(registration_tests ${CMAKE_CURRENT_LIST_DIR}/registration_test.cpp)
  target_link_libraries(registration_tests PRIVATE kalvor_registration kalvor_registered_entries)
  target_compile_definitions(registration_tests PRIVATE KALVOR_TYPELIB_FILE="${KALVOR_TYPELIB}")
  add_dependencies(registration_tests registration_fixture registration_fixture_script_only)
endif()
