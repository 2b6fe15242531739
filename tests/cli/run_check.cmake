# Runs EXE with ARGS ("|" between arguments) and checks its exit status against STATUS and
# that its standard error holds each of the "|"-separated texts of ERR_HAS. EXE is
# "|"-joined too: an emulator may come first.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" exe "${EXE}")
execute_process(COMMAND ${exe} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
