# Run at install time: installs beside the installed programs and plugins the DLLs they
# import from the directories of Qt and of the MinGW runtime, and the DLLs those import in
# turn, as a deployment tool would; DLLs found in neither (the system's) stay out.

# The install script runs with no policies set.
cmake_policy(VERSION 3.22)

# kr_deploy_windows(DESTINATION dir OBJDUMP tool [STRIP tool] DIRECTORIES dir...
#                   BINARIES file...)
# BINARIES are relative to DESTINATION; STRIP, if given, strips the DLLs it copies.
function(kr_deploy_windows)
  cmake_parse_arguments(arg "" "DESTINATION;OBJDUMP;STRIP" "DIRECTORIES;BINARIES" ${ARGN})
  # DLL names are case-insensitive; the file systems here are not.
  set(known)
  foreach(dir IN LISTS arg_DIRECTORIES)
    file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
      get_filename_component(name "${dll}" NAME)
      string(TOLOWER "${name}" key)
      if(NOT DEFINED kr_dll_${key})
        set(kr_dll_${key} "${dll}")
        list(APPEND known ${key})
      endif()
    endforeach()
  endforeach()

  set(queue)
  foreach(binary IN LISTS arg_BINARIES)
    list(APPEND queue "${arg_DESTINATION}/${binary}")
  endforeach()
  set(deployed)
  while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND ${arg_OBJDUMP} -p "${binary}" OUTPUT_VARIABLE dump
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "kr: ${arg_OBJDUMP} cannot read ${binary}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(line IN LISTS imports)
      string(REGEX REPLACE "^DLL Name: " "" name "${line}")
      string(STRIP "${name}" name)
      string(TOLOWER "${name}" key)
      if(NOT DEFINED kr_dll_${key} OR key IN_LIST deployed)
        continue()
      endif()
      list(APPEND deployed ${key})
      file(INSTALL "${kr_dll_${key}}" DESTINATION "${arg_DESTINATION}")
      get_filename_component(file "${kr_dll_${key}}" NAME)
      if(arg_STRIP)
        # The MinGW runtime comes with its symbols, most of its size.
        execute_process(COMMAND ${arg_STRIP} --strip-unneeded "${arg_DESTINATION}/${file}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR "strip of ${file} failed: ${status}")
        endif()
      endif()
      list(APPEND queue "${arg_DESTINATION}/${file}")
    endforeach()
  endwhile()
endfunction()
