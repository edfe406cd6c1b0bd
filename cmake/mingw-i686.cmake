# Cross build for 32-bit Windows with mingw-w64 (posix threads, static runtime); programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# widl stamps the type library with the time of its run; the wrapper writes a fixed date instead.
set(KALVOR_WIDL ${CMAKE_CURRENT_LIST_DIR}/widl.sh i686-w64-mingw32-widl)
set(KALVOR_WIDL_FLAGS --win32)
set(KALVOR_OBJDUMP i686-w64-mingw32-objdump)
set(KALVOR_WINEARCH win32)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# SSE2 doubles: x87's 80-bit intermediates would round times near a second's boundary differently.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
