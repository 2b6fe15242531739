kr_add_benchmark(bench_panel ${CMAKE_CURRENT_LIST_DIR}/bench_panel.cpp)
target_link_libraries(bench_panel PRIVATE kr_ui kr_bench_pages)
kr_add_benchmark(bench_frame ${CMAKE_CURRENT_LIST_DIR}/bench_frame.cpp)
target_link_libraries(bench_frame PRIVATE kr_ui Qt6::Test)

# The keystroke benchmark's programs (bench/keystroke.sh): the bare line edit it compares kr
# with, and the driver that types through the X test extension and watches the windows'
# damage.
add_executable(bench_bare_field ${CMAKE_CURRENT_LIST_DIR}/bare_field.cpp)
target_link_libraries(bench_bare_field PRIVATE Qt6::Widgets)
set_target_properties(bench_bare_field PROPERTIES AUTOMOC OFF AUTOUIC OFF)
kr_set_warnings(bench_bare_field)
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND AND X11_Xdamage_FOUND)
  add_executable(bench_keystroke_driver ${CMAKE_CURRENT_LIST_DIR}/keystroke_driver.cpp)
  target_link_libraries(bench_keystroke_driver PRIVATE X11::X11 X11::Xtst X11::Xdamage)
  kr_set_warnings(bench_keystroke_driver)
endif()
