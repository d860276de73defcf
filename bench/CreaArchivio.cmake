vestro_add_bench(bench_crea_archivio SOURCES ${CMAKE_CURRENT_LIST_DIR}/CreaArchivio.cpp DEPS vestro_schema)
