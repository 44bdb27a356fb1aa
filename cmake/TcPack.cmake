# tc_make_pack(TARGET target PACK file.paq ENTRIES name=file ... [DEPENDS target ...])
# Writes a resource pack of the HGE-drawn clients at build time with the pack
# tool (tools/pack): a ZIP whose entries are the given files stored under the
# given names, each encrypted with the build's HGE_PACK_PASSWORD. Relative
# files start at the calling source folder, a relative PACK at its binary
# folder. <target> (built by default) makes the pack, after the DEPENDS
# targets that make its files; its property TC_PACK_FILE is the pack's path. The password reaches the tool through a file
# in the build folder, never through the command line.
function(tc_make_pack)
  cmake_parse_arguments(P "" "TARGET;PACK" "ENTRIES;DEPENDS" ${ARGN})
  if(NOT P_TARGET OR NOT P_PACK OR NOT P_ENTRIES)
    message(FATAL_ERROR "tc_make_pack needs TARGET, PACK and ENTRIES")
  endif()
  if(NOT TARGET pack_make)
    message(FATAL_ERROR "tc_make_pack needs the pack tool: add platform/hgecore and tools to TC_DIRS")
  endif()
  if(NOT HGE_PACK_PASSWORD)
    message(FATAL_ERROR "tc_make_pack needs the pack password: add hge to TC_DIRS")
  endif()
  get_filename_component(pack ${P_PACK} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set(content "")
  set(files "")
  foreach(entry IN LISTS P_ENTRIES)
    string(FIND "${entry}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "tc_make_pack: entry '${entry}' is not name=file")
    endif()
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(APPEND content "${name} ${file}\n")
    list(APPEND files ${file})
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET}.packlist)
  file(GENERATE OUTPUT ${list_file} CONTENT "${content}")
  # Rewritten only when the password changes, so packs are remade then.
  set(secret ${CMAKE_BINARY_DIR}/hge_pack_password)
  set(old "")
  if(EXISTS ${secret})
    file(READ ${secret} old)
  endif()
  if(NOT old STREQUAL "${HGE_PACK_PASSWORD}\n")
    file(WRITE ${secret} "${HGE_PACK_PASSWORD}\n")
  endif()
  add_custom_command(OUTPUT ${pack}
    COMMAND pack_make ${list_file} ${pack} ${secret}
    DEPENDS pack_make ${list_file} ${secret} ${files}
    COMMENT "Packing ${P_PACK}"
    VERBATIM)
  add_custom_target(${P_TARGET} ALL DEPENDS ${pack})
  set_target_properties(${P_TARGET} PROPERTIES TC_PACK_FILE ${pack})
  if(P_DEPENDS)
    add_dependencies(${P_TARGET} ${P_DEPENDS})
  endif()
endfunction()
