# The registry script (REGISTRY 101) and its interpreter. The interpreter knows no Win32 and builds
# natively too; the Win32 registry behind it and the registration routines build for Windows only.
add_library(kalvor_registry_script STATIC ${CMAKE_CURRENT_LIST_DIR}/registry_script.cpp)
target_include_directories(kalvor_registry_script PUBLIC ${PROJECT_SOURCE_DIR})

# ANSI text with CR LF line ends; resource files name it as kalvor60.rgs on their include path.
set(KALVOR_REGISTRY_SCRIPT_DIR ${PROJECT_BINARY_DIR}/registry CACHE INTERNAL "Folder of the configured kalvor60.rgs")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kalvor60.rgs.in ${KALVOR_REGISTRY_SCRIPT_DIR}/kalvor60.rgs
               @ONLY NEWLINE_STYLE CRLF)

if(WIN32)
  add_library(kalvor_registration STATIC
    ${CMAKE_CURRENT_LIST_DIR}/registration.cpp ${CMAKE_CURRENT_LIST_DIR}/registry_win32.cpp)
  target_link_libraries(kalvor_registration PUBLIC kalvor_registry_script kalvor_com kalvor_interface advapi32 ole32 oleaut32)
endif()
