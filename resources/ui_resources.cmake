# The pictures compiled into the program, as :/icons/<file>.svg; the menus' and dialogs'
# forms are in forms/, compiled with the code that shows them.
function(kr_add_icons target)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/icons)
  # A static library's resources are linked into each program as objects of their own, so
  # that nothing needs to ask for them by name.
  qt_add_resources(${target} kr_icons PREFIX /icons BASE ${dir} FILES
    ${dir}/app.svg ${dir}/paste.svg ${dir}/print.svg ${dir}/gesture_count.svg
    ${dir}/finished.svg ${dir}/spellbook.svg ${dir}/ok.svg ${dir}/warning.svg)
endfunction()
