# Run by CPack on the staged tree before it builds the Debian package: Debian wants the man
# pages and the changelog compressed (without a timestamp, so that builds are reproducible)
# and a copyright file in the package's documentation directory.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "no staged tree at ${root}")
endif()

function(kr_gzip source target)
  execute_process(COMMAND gzip -9 -n -c "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of ${source} failed: ${status}")
  endif()
endfunction()

file(GLOB pages "${root}/${CPACK_KR_MANDIR}/man1/*.1")
foreach(page IN LISTS pages)
  kr_gzip("${page}" "${page}.gz")
  file(REMOVE "${page}")
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_KR_DOC_DIR}/copyright" "${doc}/copyright")
kr_gzip("${CPACK_KR_DOC_DIR}/changelog" "${doc}/changelog.gz")

# kr is a tool for the players of a game, not a game itself, so its programs are in /usr/bin
# and not in /usr/games; lintian assumes the other for any package of section games.
set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(WRITE "${overrides}/${CPACK_PACKAGE_NAME}"
  "# A tool for the players of a game, not a game: its programs belong in /usr/bin.\n"
  "${CPACK_PACKAGE_NAME}: package-section-games-but-contains-no-game\n"
  "# The help command opens the user guide, so it lives with the program's data, where no\n"
  "# exclusion of /usr/share/doc takes it away.\n"
  "${CPACK_PACKAGE_NAME}: package-contains-documentation-outside-usr-share-doc [usr/share/kr/help/kr.html]\n")

# CPack strips with no options; Debian's packaging also drops the compiler's notes.
if(CPACK_KR_STRIP)
  file(GLOB programs "${root}/bin/*" "${root}/lib/*/kr/*.so" "${root}/lib/kr/*.so")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_KR_STRIP}" --remove-section=.comment --remove-section=.note
                            "${program}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip of ${program} failed: ${status}")
    endif()
  endforeach()
endif()
