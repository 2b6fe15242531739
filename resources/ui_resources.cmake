# The pictures compiled into the program: each SVG as :/icons/<name>.svg, and drawn from it at
# build time, by our own renderer, at the device sizes the window shows it at, as raw pixels in
# :/icons/<name>-<side>.rgba, stored uncompressed so that showing one decodes nothing. The
# program draws any other size, and a picture recoloured for a dark palette, from the SVG when
# it is first asked for. The menus' and dialogs' forms are in
# forms/, compiled with the code that shows them.

function(kr_add_icons target)
  # A toolbar button's 16 pixels at the device pixel ratios 1, 1.25, 1.5, 2, 2.5 and 3.
  set(kr_toolbar_sides 16 20 24 32 40 48)
  set(kr_icon_sides_paste ${kr_toolbar_sides})
  set(kr_icon_sides_print ${kr_toolbar_sides})
  set(kr_icon_sides_gesture_count ${kr_toolbar_sides})
  set(kr_icon_sides_finished ${kr_toolbar_sides})
  set(kr_icon_sides_spellbook ${kr_toolbar_sides})
  # The application's: its toolbar button, the About box's 32 pixels, the window icon's sizes on
  # X11 (16, 32, 64 and 128) and on Windows (16 and 32 at each screen's scale).
  set(kr_icon_sides_app 16 20 24 32 40 48 64 96 128)
  # The status icon: a square of the layout's 10 units, from 10 pixels up as the font and the
  # screen's pixel ratio grow.
  set(kr_icon_sides_ok)
  foreach(side RANGE 10 32)
    list(APPEND kr_icon_sides_ok ${side})
  endforeach()
  list(APPEND kr_icon_sides_ok 36 40 48)
  set(kr_icon_sides_warning ${kr_icon_sides_ok})

  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/icons)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/kr_icons)
  file(MAKE_DIRECTORY ${out})
  # A cross build runs the renderer under Wine, in the prefixes the build makes.
  set(prefix)
  if(TARGET kr_wine_prefixes)
    set(prefix kr_wine_prefixes)
  endif()
  set(svgs)
  set(pictures)
  foreach(name app paste print gesture_count finished spellbook ok warning)
    set(svg ${dir}/${name}.svg)
    list(APPEND svgs ${svg})
    set(drawn)
    set(arguments)
    foreach(side IN LISTS kr_icon_sides_${name})
      set(pixels ${out}/${name}-${side}.rgba)
      list(APPEND drawn ${pixels})
      list(APPEND arguments --rgba ${side}:${pixels})
    endforeach()
    add_custom_command(OUTPUT ${drawn}
      COMMAND kr_render_icons ${svg} ${arguments}
      DEPENDS kr_render_icons ${svg} ${prefix}
      COMMENT "Drawing ${name}.svg at its shown sizes"
      VERBATIM)
    list(APPEND pictures ${drawn})
  endforeach()
  # A static library's resources are linked into each program as objects of their own, so
  # that nothing needs to ask for them by name.
  qt_add_resources(${target} kr_icons PREFIX /icons BASE ${dir} FILES ${svgs})
  qt_add_resources(${target} kr_icon_pixels PREFIX /icons BASE ${out} FILES ${pictures}
                   OPTIONS -no-compress)
endfunction()
