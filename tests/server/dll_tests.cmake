# Tests of kalvor60.dll as clients see it, all under Wine except the file facts read with objdump.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(pe_format pei-x86-64)
else()
  set(pe_format pei-i386)
endif()
add_test(NAME dll_facts
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${KALVOR_OBJDUMP} -DDLL=$<TARGET_FILE:kalvor60> -DFORMAT=${pe_format}
          -P ${CMAKE_CURRENT_LIST_DIR}/dll_facts.cmake)

# Also used by the DLL benchmark.
add_library(kalvor_dll_under_test STATIC ${CMAKE_CURRENT_LIST_DIR}/dll_under_test.cpp)
target_include_directories(kalvor_dll_under_test PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(kalvor_dll_under_test PRIVATE "KALVOR_DLL_PATH=\"$<TARGET_FILE:kalvor60>\"")
target_link_libraries(kalvor_dll_under_test PUBLIC kalvor_interface kalvor_test_support ole32 oleaut32 uuid version)
add_dependencies(kalvor_dll_under_test kalvor60)

foreach(test IN ITEMS class_object resources typelib)
  kalvor_add_test(dll_${test}_test ${CMAKE_CURRENT_LIST_DIR}/${test}_test.cpp)
  target_link_libraries(dll_${test}_test PRIVATE kalvor_dll_under_test)
endforeach()

# Registers and unregisters the DLL, so it gets a Wine prefix of its own: tests that rely on the
# registration in the shared prefix never see it vanish.
add_executable(dll_late_binding_test ${CMAKE_CURRENT_LIST_DIR}/late_binding_test.cpp)
target_link_libraries(dll_late_binding_test PRIVATE kalvor_dll_under_test GTest::gtest GTest::gtest_main)
add_test(NAME dll_late_binding_test
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine.sh ${KALVOR_WINEARCH} ${PROJECT_BINARY_DIR}/wineprefix-late-binding
          $<TARGET_FILE:dll_late_binding_test>)

# Registration through the exports and regsvr32 as installers run them: for the current user and
# machine-wide, from processes that race, and after the DLL was moved. One prefix of their own, where
# nothing else is registered.
add_executable(registration_child ${CMAKE_CURRENT_LIST_DIR}/registration_child.cpp)
target_link_options(registration_child PRIVATE -municode)
target_link_libraries(registration_child PRIVATE ole32)
add_executable(dll_registration_exports_test
  ${CMAKE_CURRENT_LIST_DIR}/per_user_test.cpp ${CMAKE_CURRENT_LIST_DIR}/concurrent_registration_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moved_dll_test.cpp ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp)
target_link_libraries(dll_registration_exports_test PRIVATE
  kalvor_dll_under_test kalvor_registered_entries kalvor_registration GTest::gtest GTest::gtest_main)
add_dependencies(dll_registration_exports_test registration_child)
add_test(NAME dll_registration_exports_test
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine.sh ${KALVOR_WINEARCH} ${PROJECT_BINARY_DIR}/wineprefix-registration
          $<TARGET_FILE:dll_registration_exports_test>)

# Registration-free use through the assemblies' manifests, in a prefix where nothing is ever registered.
add_test(NAME dll_registration_free
  COMMAND ${CMAKE_COMMAND} -DWINE_SH=${PROJECT_SOURCE_DIR}/scripts/wine.sh -DARCH=${KALVOR_WINEARCH}
          -DPREFIX=${PROJECT_BINARY_DIR}/wineprefix-regfree -DCLIENT=$<TARGET_FILE:regfree_client>
          -DCLSID=${KALVOR_CLSID_QUORVEL} -DLIBID=${KALVOR_LIBID_QUORVEL6LIB}
          -P ${CMAKE_CURRENT_LIST_DIR}/registration_free.cmake)
