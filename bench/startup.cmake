# The start-up benchmark's two programs: the bare window it compares kr with, and the probe
# that reports each program's first paint (bench/startup.sh runs them). The probe reads
# /proc, so both are built on Linux only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Its bars come from the main window's form, which carries no pictures (kr's code gives them):
# the same menus, toolbar and actions.
qt_wrap_ui(kr_bare_form ${PROJECT_SOURCE_DIR}/resources/forms/main_frame.ui)

add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp ${kr_bare_form})
target_include_directories(bench_bare_window PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
set_target_properties(bench_bare_window PROPERTIES AUTOMOC OFF AUTOUIC OFF)
kr_set_warnings(bench_bare_window)

# Qt finds generic plugins in a "generic" folder of its plugin path.
add_library(kr_first_paint_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/first_paint_probe.cpp)
target_link_libraries(kr_first_paint_probe PRIVATE Qt6::Widgets)
set_target_properties(kr_first_paint_probe PROPERTIES
  AUTOMOC ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe_plugins/generic)
kr_set_warnings(kr_first_paint_probe)
