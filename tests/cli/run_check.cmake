# Runs EXE with ARGS ("|" between arguments) and checks its exit status against STATUS,
# that its standard error holds each of the "|"-separated texts of ERR_HAS and, if OUT_IS is
# set, that its standard output is that one line. OUTPUT_FILE, if set, takes the output. EXE
# is "|"-joined too: an emulator may come first.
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
string(REPLACE "|" ";" texts "${ERR_HAS}")
foreach(text IN LISTS texts)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${text}' not in stderr: ${err}")
  endif()
endforeach()
if(DEFINED OUT_IS AND NOT out STREQUAL "${OUT_IS}\n")
  message(FATAL_ERROR "stdout '${out}', expected the line '${OUT_IS}'")
endif()
