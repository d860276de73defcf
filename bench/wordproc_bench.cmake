vestro_add_bench(bench_wordproc SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordproc_bench.cpp DEPS vestro_report_word)
