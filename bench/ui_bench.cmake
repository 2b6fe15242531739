kr_add_benchmark(bench_panel ${CMAKE_CURRENT_LIST_DIR}/bench_panel.cpp)
target_link_libraries(bench_panel PRIVATE kr_ui)
