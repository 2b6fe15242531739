# The product's identity: the web host, the application id derived from it, and the generated
# header that carries them with the version into the code.

# The default is a placeholder under .example, which never resolves: like any host under
# .example or .invalid it counts as none, and the help command and the About box name the
# installed user guide instead of a web page (ui/user_guide.cpp).
set(KR_HELP_HOST "kr.brightmoor-tools.example" CACHE STRING "Host name of the product's web page")
if(NOT KR_HELP_HOST MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$")
  message(FATAL_ERROR "KR_HELP_HOST must be a plain host name (letters, digits, '.' and '-'), got '${KR_HELP_HOST}'")
endif()
set(KR_ORGANIZATION "Brightmoor Tools")
set(KR_HOMEPAGE "https://${KR_HELP_HOST}/kr/kr.html")
# The web page as the Windows installer's entry, version resources and signatures name it:
# none for a placeholder host (the window asks the same of the host, ui/user_guide.cpp).
string(TOLOWER "${KR_HELP_HOST}" kr_host)
if(kr_host MATCHES "(^|\\.)(example|invalid)$")
  set(KR_WEB_PAGE "")
else()
  set(KR_WEB_PAGE "${KR_HOMEPAGE}")
endif()
# The date of release ${PROJECT_VERSION}, for the metainfo, the man pages and the packaging
# changelog's latest entry.
set(KR_RELEASE_DATE "2026-12-22")
# The years of the copyright: LICENSE, the Debian copyright file and the Windows programs'
# version resource state them.
set(KR_COPYRIGHT_YEARS "2026")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kr_license)
if(NOT kr_license MATCHES "Copyright \\(c\\) ${KR_COPYRIGHT_YEARS} ${KR_ORGANIZATION}\n")
  message(FATAL_ERROR "kr: LICENSE does not state the copyright ${KR_COPYRIGHT_YEARS} ${KR_ORGANIZATION}")
endif()

# The host reversed (kr.example.org -> org.example.kr). Desktop files, AppStream and D-Bus
# want no '-' and no segment that starts with a digit.
string(REPLACE "." ";" kr_host_parts "${kr_host}")
list(REVERSE kr_host_parts)
set(kr_id_parts)
foreach(part IN LISTS kr_host_parts)
  string(REPLACE "-" "_" part "${part}")
  if(part MATCHES "^[0-9]")
    set(part "_${part}")
  endif()
  list(APPEND kr_id_parts "${part}")
endforeach()
list(JOIN kr_id_parts "." KR_APP_ID)
message(STATUS "kr: application id ${KR_APP_ID}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/kr/version.h @ONLY)
add_library(kr_version INTERFACE)
target_include_directories(kr_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
