# Windows builds: the cross build's dependencies and emulator, the version resource, and
# the installer. Included by the top CMakeLists.txt only when the target is Windows.

if(CMAKE_CROSSCOMPILING)
  # Header-only libraries of the build machine. Their packages name /usr/include, which
  # must not reach the cross compiler (it would take glibc's headers), so each gets a
  # directory of its own holding only its headers.
  function(kr_host_header_package package target header)
    find_package(${package} CONFIG REQUIRED PATHS /usr/share/cmake /usr/lib/cmake
                 NO_CMAKE_FIND_ROOT_PATH)
    find_path(kr_${package}_include ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
              NO_DEFAULT_PATH)
    if(NOT kr_${package}_include)
      message(FATAL_ERROR "kr: ${header} of ${package} not found under /usr/include")
    endif()
    string(REGEX REPLACE "/.*" "" top "${header}")
    set(staged ${PROJECT_BINARY_DIR}/host-headers/${package})
    file(MAKE_DIRECTORY ${staged})
    file(CREATE_LINK ${kr_${package}_include}/${top} ${staged}/${top} SYMBOLIC)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged}
                                                INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${staged})
  endfunction()
  kr_host_header_package(CLI11 CLI11::CLI11 CLI/CLI.hpp)
  kr_host_header_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann/json.hpp)

  # GoogleTest for the target, from the sources Debian ships, when none is installed for it.
  if(KR_BUILD_TESTS)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      set(kr_googletest_src /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
      if(NOT EXISTS ${kr_googletest_src}/CMakeLists.txt)
        message(FATAL_ERROR "kr: no GoogleTest for the target and no sources in ${kr_googletest_src} (package googletest)")
      endif()
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory(${kr_googletest_src} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    # Listing the tests needs Wine, so it waits for ctest instead of running in the build.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  endif()

  if(KR_BUILD_BENCHMARKS)
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
      message(STATUS "kr: no Google Benchmark for the target: benchmarks off")
      set(KR_BUILD_BENCHMARKS OFF)
    endif()
  endif()

  # The directories of the MinGW runtime DLLs, which every program of the build needs.
  set(KR_MINGW_RUNTIME_DIRS)
  foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" REALPATH)
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "kr: the compiler does not know ${dll}")
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    list(APPEND KR_MINGW_RUNTIME_DIRS ${dir})
  endforeach()
  list(REMOVE_DUPLICATES KR_MINGW_RUNTIME_DIRS)
  set(KR_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
  set(KR_WINE_DLL_DIRS ${KR_MINGW_RUNTIME_DIRS})
  if(kr_with_ui)
    list(PREPEND KR_WINE_DLL_DIRS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  endif()
  # The emulator runs every program in the build's own Wine prefix and finds the DLLs of
  # Qt and of the MinGW runtime where they are.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 kr_wine_run)
    list(REMOVE_AT CMAKE_CROSSCOMPILING_EMULATOR 0)
    set(kr_wine_options --prefix=${KR_WINE_PREFIX})
    foreach(dir IN LISTS KR_WINE_DLL_DIRS)
      list(APPEND kr_wine_options --path=${dir})
    endforeach()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${kr_wine_run} ${kr_wine_options}
                                      ${CMAKE_CROSSCOMPILING_EMULATOR})

    # The prefixes are made by the build, so that ctest finds them ready: the headless one
    # for the tests, and one that shows windows on X for the real-window test.
    set(KR_WINE_X11_PREFIX ${PROJECT_BINARY_DIR}/wineprefix-x11)
    set(kr_prefix_script ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh)
    add_custom_command(OUTPUT ${KR_WINE_PREFIX}/.kr-ready
      COMMAND ${kr_prefix_script} ${KR_WINE_PREFIX} ${KR_WINE_LOADER}
      DEPENDS ${kr_prefix_script} VERBATIM)
    set(kr_prefixes ${KR_WINE_PREFIX}/.kr-ready)
    if(kr_with_ui)
      add_custom_command(OUTPUT ${KR_WINE_X11_PREFIX}/.kr-ready
        COMMAND ${kr_prefix_script} --x11 ${KR_WINE_X11_PREFIX} ${KR_WINE_LOADER}
        DEPENDS ${kr_prefix_script} VERBATIM)
      list(APPEND kr_prefixes ${KR_WINE_X11_PREFIX}/.kr-ready)
    endif()
    add_custom_target(kr_wine_prefixes ALL DEPENDS ${kr_prefixes})

    # ctest runs every program of the build's tests (and the listing of the GoogleTest ones)
    # under one Wine server of the headless prefix, started before the first test and ended
    # after the last; see wine-server.sh.
    set(kr_wine_server "\"${CMAKE_CURRENT_LIST_DIR}/wine-server.sh\"")
    set(kr_wine_session "\"${KR_WINE_PREFIX}\" \"${KR_WINE_LOADER}\"")
    string(CONCAT kr_ctest_custom
      "# Generated by CMake: the Wine server of the test run.\n"
      "set(CTEST_CUSTOM_PRE_TEST [=[${kr_wine_server} start ${kr_wine_session}]=])\n"
      "set(CTEST_CUSTOM_POST_TEST [=[${kr_wine_server} stop ${kr_wine_session}]=])\n")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CTestCustom.cmake CONTENT "${kr_ctest_custom}" @ONLY)
  endif()
endif()

# The icon of both programs and of the installer: the application's SVG drawn by our own
# renderer, which needs Qt (a cross build runs it under the emulator), into PNG files that
# icotool puts together. A given file takes its place; without Qt and without one there is
# no icon.
set(KR_WINDOWS_ICON "" CACHE FILEPATH
    "The icon of the Windows programs (.ico); empty: drawn from resources/icons/app.svg")
if(NOT KR_WINDOWS_ICON AND kr_with_ui)
  find_program(KR_ICOTOOL icotool REQUIRED)
  set(KR_WINDOWS_ICON ${PROJECT_BINARY_DIR}/generated/kr.ico)
  set(kr_icon_prefix)
  if(TARGET kr_wine_prefixes)
    set(kr_icon_prefix kr_wine_prefixes)
  endif()
  # The sizes Windows picks from for the taskbar, the title bar, Explorer's views and the
  # high-resolution tiles; each stored as PNG, as Windows reads them since Vista.
  set(kr_icon_pngs)
  set(kr_render_args)
  set(kr_icotool_args)
  foreach(size 16 24 32 48 64 256)
    set(png ${PROJECT_BINARY_DIR}/generated/kr-icon-${size}.png)
    list(APPEND kr_icon_pngs ${png})
    list(APPEND kr_render_args --png ${size}:${png})
    list(APPEND kr_icotool_args --raw=${png})
  endforeach()
  add_custom_command(OUTPUT ${KR_WINDOWS_ICON}
    COMMAND kr_render_icons ${PROJECT_SOURCE_DIR}/resources/icons/app.svg ${kr_render_args}
    COMMAND ${KR_ICOTOOL} --create --output=${KR_WINDOWS_ICON} ${kr_icotool_args}
    DEPENDS kr_render_icons ${PROJECT_SOURCE_DIR}/resources/icons/app.svg ${kr_icon_prefix}
    BYPRODUCTS ${kr_icon_pngs}
    COMMENT "Drawing the Windows icon"
    VERBATIM)
  add_custom_target(kr_windows_icon DEPENDS ${KR_WINDOWS_ICON})
endif()

# The mutex that kr.exe holds while it runs, for the installer and the uninstaller: in the
# global namespace, so that they see kr running in any session.
set(KR_RUNNING_MUTEX "Global\\${KR_APP_ID}")

# The installer and the ZIP: kr-2.1.0-win64.exe and .zip.
set(KR_WINDOWS_PACKAGE_NAME "kr-${PROJECT_VERSION}-win64")
include(KrPackageWindows)

# The version resource, the icon and the manifest of both programs; the mutex's name for kr.exe.
enable_language(RC)
if(KR_WINDOWS_ICON)
  set(kr_icon_line "#define KR_ICON_FILE \"${KR_WINDOWS_ICON}\"")
else()
  set(kr_icon_line "// No icon: KR_WINDOWS_ICON is not set.")
endif()
set(kr_manifest ${PROJECT_SOURCE_DIR}/resources/windows/app.manifest)
string(REPLACE "\\" "\\\\" kr_mutex_text "${KR_RUNNING_MUTEX}")
# The comments name the product's web page, where there is one.
set(kr_comments_page)
if(KR_WEB_PAGE)
  set(kr_comments_page ", ${KR_WEB_PAGE}")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/kr/windows_resources.h
     CONTENT "// Generated by CMake: the files and names of the Windows programs' resources.
#pragma once
${kr_icon_line}
#define KR_MANIFEST_FILE \"${kr_manifest}\"
#define KR_RUNNING_MUTEX \"${kr_mutex_text}\"
#define KR_RC_WEB_PAGE \"${kr_comments_page}\"
" @ONLY)

function(kr_windows_resources target script)
  if(NOT TARGET ${target})
    return()
  endif()
  set(rc ${PROJECT_SOURCE_DIR}/resources/windows/${script})
  target_sources(${target} PRIVATE ${rc})
  if(TARGET kr_windows_icon)
    add_dependencies(${target} kr_windows_icon)
  endif()
  # The resource compiler reports no included files: name them, so that a new version or
  # icon compiles the script again.
  set(inputs ${PROJECT_SOURCE_DIR}/resources/windows/version_info.rc
             ${PROJECT_BINARY_DIR}/generated/kr/version.h
             ${PROJECT_BINARY_DIR}/generated/kr/windows_resources.h ${kr_manifest}
             ${KR_WINDOWS_ICON})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${inputs}")
endfunction()

# Runs once every directory has made its targets.
function(kr_windows_targets)
  if(TARGET kr)
    target_sources(kr PRIVATE ${PROJECT_SOURCE_DIR}/ui/windows_app.cpp)
  endif()
  kr_windows_resources(kr kr.rc)
  kr_windows_resources(kr-analyze kr-analyze.rc)
  kr_windows_install()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kr_windows_targets)
