vestro_add_bench(print_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp
  DEPS vestro_print)
