vestro_add_bench(computation_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/computation_bench.cpp
  DEPS vestro_computation vestro_schema)
