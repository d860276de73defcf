vestro_add_bench(statement_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/statement_bench.cpp
  DEPS vestro_statement vestro_schema)
