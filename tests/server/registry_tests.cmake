# The registry-script interpreter over an in-memory registry, in both builds.
kalvor_add_test(registry_script_tests
  ${CMAKE_CURRENT_LIST_DIR}/registry_script_test.cpp ${CMAKE_CURRENT_LIST_DIR}/memory_registry.cpp)
target_link_libraries(registry_script_tests PRIVATE kalvor_registry_script)
target_compile_definitions(registry_script_tests PRIVATE
  KALVOR_REGISTRY_SCRIPT_FILE="${KALVOR_REGISTRY_SCRIPT_DIR}/kalvor60.rgs"
  KALVOR_CLSID="${KALVOR_CLSID_QUORVEL}")
