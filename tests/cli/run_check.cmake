# Runs EXE with ARGS ("|" between arguments) and checks its exit status against STATUS,
# that its standard error holds each of the "|"-separated texts of ERR_HAS, its standard
# output each of OUT_HAS and, if OUT_IS is set, that its standard output is that one line,
# with NO_OUT set that it is empty. OUTPUT_FILE, if set, takes the output. EXE is "|"-joined
# too: an emulator may come first.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" exe "${EXE}")
set(output OUTPUT_VARIABLE out)
if(DEFINED OUTPUT_FILE)
  set(output OUTPUT_FILE "${OUTPUT_FILE}")
endif()
execute_process(COMMAND ${exe} ${args}
  RESULT_VARIABLE status ${output} ERROR_VARIABLE err)
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
foreach(stream err out)
  string(TOUPPER "${stream}_HAS" has)
  string(REPLACE "|" ";" texts "${${has}}")
  foreach(text IN LISTS texts)
    string(FIND "${${stream}}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "'${text}' not in std${stream}: ${${stream}}")
    endif()
  endforeach()
endforeach()
if(NO_OUT AND NOT out STREQUAL "")
  message(FATAL_ERROR "stdout '${out}', expected none")
endif()
if(DEFINED OUT_IS AND NOT out STREQUAL "${OUT_IS}\n")
  message(FATAL_ERROR "stdout '${out}', expected the line '${OUT_IS}'")
endif()
