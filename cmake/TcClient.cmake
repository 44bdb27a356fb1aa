# tc_add_client: one call makes a client program and everything it reads
# beside itself. The helpers it uses are here too, for any directory:
#   tc_generate_art   pictures drawn at build time (TcArt.cmake)
#   tc_make_tunes     background tunes as MIDI files (TcSound.cmake)
#   tc_make_voices    spoken words and effect sounds (TcSound.cmake)
#   tc_add_demo_window_test  a program's demo table in a window under xvfb-run
#
# tc_add_client(NAME name SOURCES ... [LIBS ...]
#               [ART list ...]                     pictures drawn into res/
#               [RES_DIRS dir ...] [DEPENDS target ...]
#                                                  folders copied into res/ under their own
#                                                  names, after the targets that make them
#               [TUNES id ...]                     res/midi/<id>.mid
#               [VOICE_FOLDER dir] [VOICE_WORDS word ...] [VOICE_COPY_TO dir ...]
#                                                  <dir>/boy|girl/<word>.mp3, copied to the
#                                                  other dialects' folders
#               [VOICE_FLAT]                       both genders in <dir> itself, the words
#                                                  named apart by {boy|girl} choices
#               [EFFECTS name=kind ...]            Sound/<name>.mp3
#               [WAVES name=kind ...]              res/wave/<name>.wav, the frame's sounds
#               [SONGS file=tune ...]              <file>, an MP3 of one of the tunes
#               [DEMO_TABLE file]                  <name>.table, the table played without --table
#               [BASS])                            the sound library beside the program
#
# The program is built in the calling directory's binary folder with the
# frame's main() and the frame's own pictures in res/. A demo table also gives
# the test <name>_demo_table, which plays it headless and writes
# <name>_demo.png and <name>_demo.requests, and <name>_demo_window, which
# plays it in a window (tc_add_demo_window_test). The targets it makes are named
# <name>, <name>_program_art, <name>_res, <name>_tunes and <name>_voices; a
# client names its own targets otherwise. The program's folder, its res/ folder
# and its demo table are properties of the target <name> (TC_PROGRAM_DIR,
# TC_PROGRAM_RES_DIR, TC_PROGRAM_DEMO_TABLE): the PROGRAM option of
# tc_add_test, tc_add_fuzzer and tc_add_bench hands them to the test code.

include(TcArt)
include(TcSound)

# tc_add_demo_window_test(client)
# The client's demo table in a real window on a virtual X display the size
# the demo tables' clicks are laid out for (xvfb-run; scripts/setup installs
# it). Without xvfb-run the test is there and reports itself skipped.
function(tc_add_demo_window_test client)
  tc_dir_label(label)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    tc_next_display(display)
    add_test(NAME ${client}_demo_window
             COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:${client}>
                     --screenshot ${client}_window.png --requests ${client}_window.requests
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    message(STATUS "xvfb-run not found: ${client}_demo_window will be skipped")
    add_test(NAME ${client}_demo_window
             COMMAND ${CMAKE_COMMAND} -E echo "skipped: xvfb-run is missing (scripts/setup installs it)")
    set_tests_properties(${client}_demo_window PROPERTIES SKIP_REGULAR_EXPRESSION "xvfb-run is missing")
  endif()
  # The desktop libraries SDL opens keep a few blocks to the end, so leak
  # checks stay with the headless run.
  set_tests_properties(${client}_demo_window PROPERTIES LABELS "${label};demo;window" TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;TC_AUDIO_SINK=capture;ASAN_OPTIONS=detect_leaks=0")
endfunction()

set(TC_FRAME_ART ${CMAKE_CURRENT_LIST_DIR}/../platform/frame/res/frame_art.txt)

function(tc_add_client)
  cmake_parse_arguments(C "BASS;VOICE_FLAT" "NAME;DEMO_TABLE;VOICE_FOLDER"
                        "SOURCES;LIBS;ART;RES_DIRS;DEPENDS;TUNES;VOICE_WORDS;VOICE_COPY_TO;EFFECTS;WAVES;SONGS" ${ARGN})
  if(NOT C_NAME OR NOT C_SOURCES)
    message(FATAL_ERROR "tc_add_client needs NAME and SOURCES")
  endif()
  if(NOT TARGET frame OR NOT TARGET frame_main)
    message(FATAL_ERROR "tc_add_client(${C_NAME}): the table frame (platform/frame) is not configured")
  endif()
  set(name ${C_NAME})
  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  add_executable(${name} ${C_SOURCES})
  target_link_libraries(${name} PRIVATE frame_main frame ${C_LIBS})
  # Where its tests find it (tc_add_test ... PROGRAM name).
  set(demo "")
  if(C_DEMO_TABLE)
    get_filename_component(demo ${C_DEMO_TABLE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_target_properties(${name} PROPERTIES TC_PROGRAM_DIR ${dir} TC_PROGRAM_RES_DIR ${dir}/res
                        TC_PROGRAM_DEMO_TABLE "${demo}")

  tc_generate_art(TARGET ${name}_program_art LIST ${TC_FRAME_ART} ${C_ART} OUTPUT_DIR ${dir}/res)
  add_dependencies(${name} ${name}_program_art)

  if(C_RES_DIRS)
    set(copies "")
    foreach(res IN LISTS C_RES_DIRS)
      get_filename_component(res ${res} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      get_filename_component(leaf ${res} NAME)
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${res} ${dir}/res/${leaf})
    endforeach()
    add_custom_target(${name}_res ALL ${copies} VERBATIM)
    if(C_DEPENDS)
      add_dependencies(${name}_res ${C_DEPENDS})
    endif()
    add_dependencies(${name} ${name}_res)
  elseif(C_DEPENDS)
    add_dependencies(${name} ${C_DEPENDS})
  endif()

  if(C_TUNES)
    tc_make_tunes(TARGET ${name}_tunes DIR ${dir} IDS ${C_TUNES})
    add_dependencies(${name} ${name}_tunes)
  endif()

  if(C_VOICE_WORDS OR C_EFFECTS OR C_WAVES OR C_SONGS)
    if(C_VOICE_WORDS AND NOT C_VOICE_FOLDER)
      message(FATAL_ERROR "tc_add_client(${name}): VOICE_WORDS need a VOICE_FOLDER")
    endif()
    set(flat "")
    if(C_VOICE_FLAT)
      set(flat FLAT)
    endif()
    tc_make_voices(TARGET ${name}_voices DIR ${dir} FOLDER "${C_VOICE_FOLDER}" ${flat} WORDS ${C_VOICE_WORDS}
                   COPY_TO ${C_VOICE_COPY_TO} EFFECTS ${C_EFFECTS} WAVES ${C_WAVES} SONGS ${C_SONGS})
    add_dependencies(${name} ${name}_voices)
  endif()

  if(C_BASS)
    if(NOT COMMAND audio_bass_beside)
      message(FATAL_ERROR "tc_add_client(${name}): BASS needs the sound directory (platform/audio)")
    endif()
    audio_bass_beside(${name})
  endif()

  if(C_DEMO_TABLE)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${demo} $<TARGET_FILE_DIR:${name}>/${name}.table
      VERBATIM)
    if(TC_TESTS)
      tc_dir_label(label)
      add_test(NAME ${name}_demo_table
               COMMAND ${name} --headless --screenshot ${name}_demo.png --requests ${name}_demo.requests
               WORKING_DIRECTORY ${dir})
      set_tests_properties(${name}_demo_table PROPERTIES LABELS "${label};demo" TIMEOUT 300)
      tc_add_demo_window_test(${name})
    endif()
  endif()

  # Start-up measure, the same for every client.
  tc_add_startup_measure(${name})
endfunction()
