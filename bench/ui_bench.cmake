kr_add_benchmark(bench_panel ${CMAKE_CURRENT_LIST_DIR}/bench_panel.cpp)
target_link_libraries(bench_panel PRIVATE kr_ui)
kr_add_benchmark(bench_frame ${CMAKE_CURRENT_LIST_DIR}/bench_frame.cpp)
target_link_libraries(bench_frame PRIVATE kr_ui Qt6::Test)
