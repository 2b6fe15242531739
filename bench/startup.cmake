# The start-up benchmark's two programs: the bare window it compares kr with, and the probe
# that reports each program's first paint (bench/startup.sh runs them). The probe reads
# /proc, so both are built on Linux only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE kr_resource_data Qt6::Widgets)
set_target_properties(bench_bare_window PROPERTIES AUTOMOC OFF)
kr_set_warnings(bench_bare_window)

# Qt finds generic plugins in a "generic" folder of its plugin path.
add_library(kr_first_paint_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/first_paint_probe.cpp)
target_link_libraries(kr_first_paint_probe PRIVATE Qt6::Widgets)
set_target_properties(kr_first_paint_probe PROPERTIES
  AUTOMOC ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe_plugins/generic)
kr_set_warnings(kr_first_paint_probe)
