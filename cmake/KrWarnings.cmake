# Strict warnings everywhere; the presets that CI builds make them errors
# (CMAKE_COMPILE_WARNING_AS_ERROR, see CMakePresets.json).
function(kr_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()
