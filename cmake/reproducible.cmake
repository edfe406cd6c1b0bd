# The same commit builds the same DLL bytes in any folder: no link time stamp in the PE header, and the
# source and build folders written as fixed names into debug information and assertion texts.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=/kalvor60 -ffile-prefix-map=${CMAKE_BINARY_DIR}=/kalvor60-build)
add_link_options(-Wl,--no-insert-timestamp)
