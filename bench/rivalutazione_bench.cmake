vestro_add_bench(rivalutazione_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rivalutazione_bench.cpp
  DEPS vestro_rivalutazione vestro_schema)
