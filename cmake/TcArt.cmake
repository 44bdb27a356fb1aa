# tc_generate_art(TARGET <name> LIST <file> [<file> ...] OUTPUT_DIR <dir>)
# Draws the pictures of each LIST into OUTPUT_DIR at build time with artgen
# (tools/artgen), through a new target <name> that is part of the default
# build; whatever needs the pictures adds a dependency on <name>. The name is
# the caller's: nothing is derived from another target's name. The lists are
# read at configure time for the names of their pictures, so adding a picture
# re-runs CMake.
function(tc_generate_art)
  cmake_parse_arguments(A "" "TARGET;OUTPUT_DIR" "LIST" ${ARGN})
  if(NOT A_TARGET OR NOT A_LIST OR NOT A_OUTPUT_DIR)
    message(FATAL_ERROR "tc_generate_art needs TARGET, LIST and OUTPUT_DIR")
  endif()
  if(NOT TARGET artgen)
    message(FATAL_ERROR "tc_generate_art(${A_TARGET}): the tools directory (artgen) is not configured")
  endif()
  if(TARGET ${A_TARGET})
    message(FATAL_ERROR "tc_generate_art: a target named ${A_TARGET} already exists")
  endif()
  get_filename_component(outdir ${A_OUTPUT_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set(all_outputs "")
  foreach(file IN LISTS A_LIST)
    get_filename_component(list ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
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
      COMMENT "Drawing the pictures of ${file}"
      VERBATIM)
    list(APPEND all_outputs ${outputs})
  endforeach()
  add_custom_target(${A_TARGET} ALL DEPENDS ${all_outputs})
endfunction()
