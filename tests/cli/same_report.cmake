# Runs EXE with ARGS ("|" between arguments; EXE too, as an emulator may come first) and
# checks that its standard output is byte for byte the file EXPECTED. With PAGE set, the JSON
# must begin with that "page" object, which EXPECTED, written before the field came, has not.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" exe "${EXE}")
set(got "${WORK}.out")
execute_process(COMMAND ${exe} ${args}
  RESULT_VARIABLE status OUTPUT_FILE "${got}" ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}\nstderr: ${err}")
endif()
if(DEFINED PAGE)
  file(READ "${got}" out)
  set(start "{\"page\":${PAGE},")
  string(LENGTH "${start}" length)
  string(SUBSTRING "${out}" 0 ${length} head)
  if(NOT head STREQUAL start)
    message(FATAL_ERROR "the JSON begins '${head}', expected '${start}'")
  endif()
  string(SUBSTRING "${out}" ${length} -1 rest)
  file(WRITE "${got}" "{${rest}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${got}" "${EXPECTED}"
  RESULT_VARIABLE differs)
if(differs)
  file(READ "${got}" out LIMIT 2000)
  message(FATAL_ERROR "the output differs from ${EXPECTED}:\n${out}")
endif()
file(REMOVE "${got}")
