vestro_add_bench(startup_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
  DEPS vestro_avvio vestro_management vestro_upgrade vestro_schema vestro_dbhelpers vestro_dao)
target_compile_definitions(startup_bench PRIVATE SQLITE_HAS_CODEC=1)
target_link_libraries(startup_bench PRIVATE PkgConfig::SQLCIPHER)
