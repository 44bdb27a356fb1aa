# tc_generate_art(TARGET <target> LIST <file> OUTPUT_DIR <dir>)
# Draws the pictures of LIST into OUTPUT_DIR at build time with artgen.
# When <target> exists, the pictures are made before it (through a target
# <target>_art); otherwise <target> is created as the target that makes them.
# The list is read at configure time for the names of its pictures, so adding
# a picture re-runs CMake.
function(tc_generate_art)
  cmake_parse_arguments(A "" "TARGET;LIST;OUTPUT_DIR" "" ${ARGN})
  if(NOT A_TARGET OR NOT A_LIST OR NOT A_OUTPUT_DIR)
    message(FATAL_ERROR "tc_generate_art needs TARGET, LIST and OUTPUT_DIR")
  endif()
  if(NOT TARGET artgen)
    message(FATAL_ERROR "tc_generate_art: the tools directory (artgen) is not configured")
  endif()
  get_filename_component(list ${A_LIST} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(outdir ${A_OUTPUT_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines REGEX "^[ \t]*picture[ \t]")
  set(outputs "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*picture[ \t]+([^ \t]+).*" "\\1" name "${line}")
    list(APPEND outputs ${outdir}/${name})
  endforeach()
  if(NOT outputs)
    message(FATAL_ERROR "tc_generate_art: ${list} declares no picture")
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND artgen ${list} ${outdir}
    DEPENDS artgen ${list}
    COMMENT "Drawing the pictures of ${A_LIST}"
    VERBATIM)
  if(TARGET ${A_TARGET})
    add_custom_target(${A_TARGET}_art DEPENDS ${outputs})
    add_dependencies(${A_TARGET} ${A_TARGET}_art)
  else()
    add_custom_target(${A_TARGET} ALL DEPENDS ${outputs})
  endif()
endfunction()
