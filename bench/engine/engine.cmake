# Native engine benchmark: ns per call beside reference conversions, and a full-range sweep.
find_package(benchmark REQUIRED)
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/references.cpp)
target_link_libraries(engine_bench PRIVATE kalvor_engine benchmark::benchmark)
