# Signs the Windows programs with osslsigncode when the environment names a certificate:
# KR_SIGN_PFX (PKCS #12), KR_SIGN_PASSWORD (its password, if it has one) and, to have each
# signature timestamped, KR_SIGN_TIMESTAMP (the timestamp server's URL). Run in two ways:
# - by CPack before and after it builds the Windows packages: the staged programs (before) and
#   the installer (after);
# - by makensis, as cmake -DKR_SIGN_FILE=FILE -DCPACK_PACKAGE_NAME=NAME
#   -DCPACK_KR_SIGN_URL=URL -P KrSignWindows.cmake, for the uninstaller it makes and for
#   Uninstall.exe, before the installer takes them in.
# CPACK_KR_SIGN_URL is the product's web page, empty where there is none. osslsigncode is the
# one on PATH when signing.
if(NOT DEFINED ENV{KR_SIGN_PFX} OR "$ENV{KR_SIGN_PFX}" STREQUAL "")
  return()
endif()
find_program(kr_osslsigncode NAMES osslsigncode NO_CACHE)
if(NOT kr_osslsigncode)
  message(FATAL_ERROR "kr: signing needs osslsigncode (package osslsigncode)")
endif()

function(kr_sign file)
  set(options -pkcs12 "$ENV{KR_SIGN_PFX}" -h sha256 -n "${CPACK_PACKAGE_NAME}")
  if(DEFINED ENV{KR_SIGN_PASSWORD})
    list(APPEND options -pass "$ENV{KR_SIGN_PASSWORD}")
  endif()
  if(CPACK_KR_SIGN_URL)
    list(APPEND options -i "${CPACK_KR_SIGN_URL}")
  endif()
  # A timestamp keeps the signature valid once the certificate has expired.
  set(stamp " (untimestamped: it ends with the certificate)")
  if(DEFINED ENV{KR_SIGN_TIMESTAMP} AND NOT "$ENV{KR_SIGN_TIMESTAMP}" STREQUAL "")
    list(APPEND options -ts "$ENV{KR_SIGN_TIMESTAMP}")
    set(stamp ", timestamped by $ENV{KR_SIGN_TIMESTAMP}")
  endif()
  file(REMOVE "${file}.signed")
  execute_process(
    COMMAND "${kr_osslsigncode}" sign ${options} -in "${file}" -out "${file}.signed"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kr: signing ${file} failed: ${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
  message(STATUS "kr: signed ${file}${stamp}")
endfunction()

if(DEFINED KR_SIGN_FILE)
  kr_sign("${KR_SIGN_FILE}")
elseif(CPACK_PACKAGE_FILES)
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
