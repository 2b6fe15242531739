# What `cmake --install` puts under the prefix: the two programs, and on freedesktop systems
# the desktop entry, the AppStream metainfo, the icon in the hicolor theme and the man pages.
# Nothing else: the libraries are static and internal, the tests and benchmarks stay here.
include(GNUInstallDirs)

# The maker's reverse-DNS id: the application id without the application's own part.
string(REGEX REPLACE "\\.[^.]*$" "" KR_DEVELOPER_ID "${KR_APP_ID}")

# The programs link only system libraries and our static ones, so they need no RPATH; CMake
# drops the build tree's on install.
install(TARGETS kr-analyze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(kr_with_ui)
  install(TARGETS kr
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The icon renderer, for this build's icons and for a Windows build's icon file.
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${PROJECT_BINARY_DIR}/tools)
endif()

if(NOT UNIX OR APPLE)
  return()
endif()

set(kr_packaging_out ${PROJECT_BINARY_DIR}/packaging)

set(kr_man_pages kr-analyze.1)
if(kr_with_ui)
  list(APPEND kr_man_pages kr.1)
endif()
foreach(page IN LISTS kr_man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${kr_packaging_out}/man/${page} @ONLY)
  install(FILES ${kr_packaging_out}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

if(NOT kr_with_ui)
  return()
endif()

# The screenshot's size, from its PNG header, so that the metainfo follows the picture.
file(READ ${PROJECT_SOURCE_DIR}/docs/screenshot.png kr_png_header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${kr_png_header}" 0 8 kr_width_hex)
string(SUBSTRING "${kr_png_header}" 8 8 kr_height_hex)
math(EXPR KR_SCREENSHOT_WIDTH "0x${kr_width_hex}")
math(EXPR KR_SCREENSHOT_HEIGHT "0x${kr_height_hex}")
set(KR_SCREENSHOT_URL "https://${KR_HELP_HOST}/kr/screenshot.png")

set(kr_desktop_file ${kr_packaging_out}/${KR_APP_ID}.desktop)
set(kr_metainfo_file ${kr_packaging_out}/${KR_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/kr.desktop.in ${kr_desktop_file} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/kr.metainfo.xml.in ${kr_metainfo_file} @ONLY)
install(FILES ${kr_desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kr_metainfo_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The application icon: the SVG as it is, and PNG renderings for the menus and docks that
# want pixels, drawn at build time by our own tool.
set(kr_app_svg ${PROJECT_SOURCE_DIR}/resources/icons/app.svg)
set(kr_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(kr_icon_pngs)
set(kr_render_args)
foreach(size 16 32 48 64 128 256)
  set(png ${kr_packaging_out}/icons/${KR_APP_ID}-${size}.png)
  list(APPEND kr_icon_pngs ${png})
  list(APPEND kr_render_args --png ${size}:${png})
  install(FILES ${png} DESTINATION ${kr_icon_theme}/${size}x${size}/apps RENAME ${KR_APP_ID}.png)
endforeach()
file(MAKE_DIRECTORY ${kr_packaging_out}/icons)
add_custom_command(OUTPUT ${kr_icon_pngs}
  COMMAND kr_render_icons ${kr_app_svg} ${kr_render_args}
  DEPENDS kr_render_icons ${kr_app_svg}
  COMMENT "Rendering the application icon"
  VERBATIM)
add_custom_target(kr_app_icons ALL DEPENDS ${kr_icon_pngs})
install(FILES ${kr_app_svg} DESTINATION ${kr_icon_theme}/scalable/apps RENAME ${KR_APP_ID}.svg)
