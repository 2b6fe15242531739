# The start-up benchmark's two programs: the bare window it compares kr with, and the probe
# that reports each program's first paint (bench/startup.sh runs them). The probe reads
# /proc, so both are built on Linux only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Its bars come from the main window's form, without the pictures: the same menus, toolbar and
# actions, but nothing worth drawing.
set(kr_form ${PROJECT_SOURCE_DIR}/resources/forms/main_frame.ui)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kr_form})
file(READ ${kr_form} kr_form_text)
string(REGEX REPLACE "<property name=\"(windowIcon|icon)\">[^<]*<iconset>[^<]*<normaloff>[^<]*</normaloff>[^<]*</iconset>[^<]*</property>"
       "" kr_form_text "${kr_form_text}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bare_form/main_frame.ui CONTENT "${kr_form_text}")
qt_wrap_ui(kr_bare_form ${CMAKE_CURRENT_BINARY_DIR}/bare_form/main_frame.ui)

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
