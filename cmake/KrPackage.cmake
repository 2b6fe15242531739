# The Debian package: `cpack -G DEB` in the build directory gives kr_<version>_<arch>.deb with
# what the install rules put under /usr, plus what Debian wants of every package: a copyright
# file, a changelog and compressed man pages.

set(KR_MAINTAINER "${KR_ORGANIZATION} <kr@${KR_HELP_HOST}>"
    CACHE STRING "Maintainer of the Debian package, as 'Name <address>'")

set(CPACK_PACKAGE_NAME kr)
set(CPACK_PACKAGE_VENDOR "${KR_ORGANIZATION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${KR_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KR_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spells of both hands in a turn-based wizards' duel")
set(CPACK_PACKAGE_DESCRIPTION
  "kr is a desktop companion for players of the online, turn-based wizards' duel
game on the Kestrel Rock. Given both hands' gesture histories, typed in or
pasted from the game's battle page, it shows for each hand the spells just
finished and the spells in progress, against one of four built-in spell books
or the game's own list. It can print both histories with their spells.

The package also holds kr-analyze, the same analysis on the command line, as
text or JSON.")
set(CPACK_STRIP_FILES ON)
# The values reach CPack as they are written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)

if(UNIX AND NOT APPLE)
  if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KR_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KR_HOMEPAGE}")
  # Depends comes from dpkg-shlibdeps, so it names exactly the libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(kr_with_ui)
    # kr draws its icons at sizes the build left out, and for a dark palette, through Qt's SVG
    # image plugin, which it loads without linking it.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= ${Qt6Svg_VERSION_MAJOR}.${Qt6Svg_VERSION_MINOR})")
    # Qt's own texts (the print dialog, the standard buttons) in the user's language.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
  endif()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # LICENSE's terms, below its title and copyright line, as the copyright file's licence
  # paragraph: each line indented by one space, an empty line as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE kr_license)
  string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" kr_license "${kr_license}")
  string(STRIP "${kr_license}" kr_license)
  string(REPLACE "\n\n" "\n.\n" kr_license "${kr_license}")
  string(REPLACE "\n" "\n " kr_license "${kr_license}")
  set(KR_LICENSE_DEB " ${kr_license}")

  set(kr_doc_out ${PROJECT_BINARY_DIR}/packaging/doc)
  foreach(doc copyright changelog)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${doc}.in ${kr_doc_out}/${doc} @ONLY)
  endforeach()
  # Read by the script below, which CPack runs on the staged tree.
  set(CPACK_KR_DOC_DIR ${kr_doc_out})
  set(CPACK_KR_MANDIR ${CMAKE_INSTALL_MANDIR})
  set(CPACK_KR_STRIP ${CMAKE_STRIP})
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KrDebianDocs.cmake)
endif()

include(CPack)
