# kalvor60.dll: the in-process server. Linked with the static runtime (-static for every Windows target),
# it imports system DLLs only.
add_library(kalvor60 SHARED
  ${CMAKE_CURRENT_LIST_DIR}/server_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/class_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/aggregate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/typeinfo_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kalvor60.def
  ${CMAKE_CURRENT_LIST_DIR}/kalvor60.rc)
set_target_properties(kalvor60 PROPERTIES OUTPUT_NAME kalvor60 PREFIX "" SUFFIX ".dll")
target_include_directories(kalvor60 PRIVATE
  ${PROJECT_SOURCE_DIR} ${KALVOR_INTERFACE_DIR} ${KALVOR_REGISTRY_SCRIPT_DIR} $<TARGET_PROPERTY:kalvor_about,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(kalvor60 PRIVATE
  KALVOR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} KALVOR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KALVOR_VERSION_PATCH=${PROJECT_VERSION_PATCH} KALVOR_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
target_link_libraries(kalvor60 PRIVATE kalvor_object kalvor_com kalvor_registration kalvor_interface ole32 oleaut32 uuid)
# The resource script embeds these files; rebuild it when they change.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kalvor60.rc PROPERTIES OBJECT_DEPENDS
  "${KALVOR_TYPELIB};${KALVOR_REGISTRY_SCRIPT_DIR}/kalvor60.rgs;${PROJECT_SOURCE_DIR}/about/about.rc")
add_dependencies(kalvor60 kalvor_typelib kalvor_hand_cursor)

# The assembly manifest for registration-free use, beside the DLL.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KALVOR_ASSEMBLY_ARCH amd64 CACHE INTERNAL "processorArchitecture of the assembly")
else()
  set(KALVOR_ASSEMBLY_ARCH x86 CACHE INTERNAL "processorArchitecture of the assembly")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/assembly.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/${KALVOR_ASSEMBLY_NAME}.manifest
               @ONLY)
