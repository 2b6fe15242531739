# The frame's resource tables (plain C++) and the icons compiled into the program.
add_library(kr_resource_data STATIC ${CMAKE_CURRENT_LIST_DIR}/resource_data.cpp)
target_link_libraries(kr_resource_data PUBLIC kr_command_ids)
kr_set_warnings(kr_resource_data)

# Linked statically, so the program calls Q_INIT_RESOURCE(kr) to keep the data in.
add_library(kr_icons STATIC ${CMAKE_CURRENT_LIST_DIR}/kr.qrc)
set_target_properties(kr_icons PROPERTIES AUTORCC ON)
target_link_libraries(kr_icons PRIVATE Qt6::Core)
