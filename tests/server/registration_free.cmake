# The registration-free client in a Wine prefix where the server was never registered: the prefix must know
# neither the class nor its ProgIDs nor its type library, and the client must still create the object and
# read the same facts early-bound and late-bound.
#   cmake -DWINE_SH=<wine.sh> -DARCH=<win32|win64> -DPREFIX=<prefix> -DCLIENT=<regfree_client.exe>
#         -DCLSID=<clsid> -DLIBID=<libid> -P registration_free.cmake
cmake_minimum_required(VERSION 3.20)
set(failures "")
# Output goes to files: the wineserver that a first Wine process starts inherits pipes and would hold
# execute_process until it exits.
set(log ${PREFIX}-client.log)

foreach(key "CLSID\\{${CLSID}}" "Mirabo.Kalvor6" "Mirabo.Kalvor6.6" "TypeLib\\{${LIBID}}")
  execute_process(COMMAND ${WINE_SH} ${ARCH} ${PREFIX} reg query "HKEY_CLASSES_ROOT\\${key}"
                  RESULT_VARIABLE status OUTPUT_FILE ${log} ERROR_FILE ${log})
  if(NOT status EQUAL 1)
    string(APPEND failures "HKEY_CLASSES_ROOT\\${key}: reg query gave ${status}, expected 1 (no such key)\n")
  endif()
endforeach()

execute_process(COMMAND ${WINE_SH} ${ARCH} ${PREFIX} ${CLIENT} 2003-09-12
                RESULT_VARIABLE status OUTPUT_FILE ${log} ERROR_FILE ${log})
file(READ ${log} output)
message("${output}")
if(NOT status EQUAL 0)
  string(APPEND failures "regfree_client exited with ${status}\n")
endif()
foreach(binding early-bound late-bound)
  if(NOT output MATCHES "${binding}: +Value [^,\n]+, FiscalYear 2003, FiscalQuarter 2, Version 6\\.2\\.0\\.0\n")
    string(APPEND failures "no ${binding} line with FiscalYear 2003, FiscalQuarter 2, Version 6.2.0.0\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
