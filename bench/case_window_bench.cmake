vestro_add_bench(case_window_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/case_window_bench.cpp
  DEPS vestro_entry_ui vestro_schema)
