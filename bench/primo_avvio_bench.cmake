vestro_add_bench(primo_avvio_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/primo_avvio_bench.cpp
  DEPS vestro_avvio vestro_management vestro_upgrade vestro_schema vestro_dbhelpers vestro_dao)
target_compile_definitions(primo_avvio_bench PRIVATE SQLITE_HAS_CODEC=1)
target_link_libraries(primo_avvio_bench PRIVATE PkgConfig::SQLCIPHER)
