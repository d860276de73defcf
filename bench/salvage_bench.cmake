vestro_add_bench(salvage_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/salvage_bench.cpp
  DEPS vestro_schema vestro_dbhelpers vestro_dao)
