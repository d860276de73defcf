vestro_add_bench(dao_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dao_bench.cpp
  DEPS vestro_dao)
target_compile_definitions(dao_bench PRIVATE SQLITE_HAS_CODEC=1)
