# Run by CPack before and after it builds the Windows packages: signs, with osslsigncode, the
# staged programs (before) and the installer (after) when the environment names a
# certificate: KR_SIGN_PFX (PKCS #12) and KR_SIGN_PASSWORD (its password, if it has one).
if(NOT DEFINED ENV{KR_SIGN_PFX} OR "$ENV{KR_SIGN_PFX}" STREQUAL "")
  return()
endif()
if(NOT CPACK_KR_OSSLSIGNCODE)
  message(FATAL_ERROR "kr: signing needs osslsigncode (package osslsigncode)")
endif()

function(kr_sign file)
  set(password)
  if(DEFINED ENV{KR_SIGN_PASSWORD})
    set(password -pass "$ENV{KR_SIGN_PASSWORD}")
  endif()
  file(REMOVE "${file}.signed")
  execute_process(
    COMMAND "${CPACK_KR_OSSLSIGNCODE}" sign -pkcs12 "$ENV{KR_SIGN_PFX}" ${password} -h sha256
            -n "${CPACK_PACKAGE_NAME}" -i "${CPACK_KR_SIGN_URL}" -in "${file}" -out "${file}.signed"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kr: signing ${file} failed: ${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
  message(STATUS "kr: signed ${file}")
endfunction()

if(CPACK_PACKAGE_FILES)
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.exe$")
      kr_sign("${package}")
    endif()
  endforeach()
else()
  file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/*.exe")
  foreach(program IN LISTS programs)
    kr_sign("${program}")
  endforeach()
endif()
