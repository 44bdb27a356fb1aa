# tc_add_client: one call makes a client program and everything it reads
# beside itself. The helpers it uses are here too, for any directory:
#   tc_generate_art   pictures drawn at build time (TcArt.cmake)
#   tc_make_tunes     background tunes as MIDI files (TcSound.cmake)
#   tc_make_voices    spoken words and effect sounds (TcSound.cmake)
#   tc_add_demo_window_test  a program's demo table in a window under xvfb-run (tc_add_window_test)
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
#               [OPTIONS prefix [OPTIONS_WINDOW]]  the option dialog's round trip across a restart:
#                                                  <prefix>.table changes every option, <prefix>_kept.table
#                                                  opens the dialog and presses OK, <prefix>.ini holds the
#                                                  values expected (platform/frame/testing/OptionRoundTrip.cmake)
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

set(TC_OPTION_ROUND_TRIP ${CMAKE_CURRENT_LIST_DIR}/../platform/frame/testing/OptionRoundTrip.cmake)

# tc_add_window_test(name COMMAND ... [XVFB_ARGUMENT -DNAME] [WORKING_DIRECTORY dir])
# A test in a real window on a virtual X display of its own, the size the
# scripts' clicks are laid out for: COMMAND runs after xvfb-run and its
# arguments; with XVFB_ARGUMENT the xvfb-run command goes to COMMAND as one
# argument "<argument>=xvfb-run|arg|..." instead. Without xvfb-run the test is
# there and reports itself skipped.
function(tc_add_window_test name)
  cmake_parse_arguments(W "" "XVFB_ARGUMENT;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  tc_dir_label(label)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    tc_next_display(display)
    set(xvfb ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24")
    if(W_XVFB_ARGUMENT)
      string(JOIN "|" xvfb ${xvfb})
      add_test(NAME ${name} COMMAND ${W_COMMAND} "${W_XVFB_ARGUMENT}=${xvfb}" WORKING_DIRECTORY ${W_WORKING_DIRECTORY})
    else()
      add_test(NAME ${name} COMMAND ${xvfb} ${W_COMMAND} WORKING_DIRECTORY ${W_WORKING_DIRECTORY})
    endif()
  else()
    message(STATUS "xvfb-run not found: ${name} will be skipped")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: xvfb-run is missing (scripts/setup installs it)")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "xvfb-run is missing")
  endif()
  # The desktop libraries SDL opens keep a few blocks to the end, so leak
  # checks stay with the headless run.
  set_tests_properties(${name} PROPERTIES LABELS "${label};demo;window" TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;TC_AUDIO_SINK=capture;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# tc_add_option_test(client [WINDOW])
# The client's options changed by its script and read back after a restart
# (tc_add_client's OPTIONS), headless and, with WINDOW, in a window.
function(tc_add_option_test client)
  cmake_parse_arguments(O "WINDOW" "" "" ${ARGN})
  tc_dir_label(label)
  get_target_property(prefix ${client} TC_PROGRAM_OPTIONS)
  set(args -DPROGRAM=$<TARGET_FILE:${client}> -DCHANGE=${prefix}.table -DKEPT=${prefix}_kept.table
           -DPROFILE=${prefix}.ini)
  add_test(NAME ${client}_options
           COMMAND ${CMAKE_COMMAND} ${args} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${client}_options
                   -P ${TC_OPTION_ROUND_TRIP})
  set_tests_properties(${client}_options PROPERTIES LABELS "${label};demo" TIMEOUT 300)
  if(O_WINDOW)
    tc_add_window_test(${client}_options_window
                       COMMAND ${CMAKE_COMMAND} ${args} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${client}_options_window
                               -P ${TC_OPTION_ROUND_TRIP}
                       XVFB_ARGUMENT -DXVFB WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# tc_add_profiles_apart_test(first second)
# Two programs with options of the same names on one config folder: the
# second starts from its own defaults after the first changed its options.
function(tc_add_profiles_apart_test first second)
  if(NOT TARGET ${first} OR NOT TARGET ${second} OR NOT TC_TESTS)
    return()
  endif()
  tc_dir_label(label)
  get_target_property(a ${first} TC_PROGRAM_OPTIONS)
  get_target_property(b ${second} TC_PROGRAM_OPTIONS)
  add_test(NAME ${first}_${second}_profiles_apart
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${first}> -DCHANGE=${a}.table -DKEPT=${a}_kept.table
                   -DPROFILE=${a}.ini -DOTHER=$<TARGET_FILE:${second}> -DOTHER_KEPT=${b}_kept.table
                   -DOTHER_PROFILE=${b}.ini -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${first}_${second}_profiles_apart
                   -P ${TC_OPTION_ROUND_TRIP})
  set_tests_properties(${first}_${second}_profiles_apart PROPERTIES LABELS "${label};demo" TIMEOUT 300)
endfunction()

# tc_add_demo_window_test(client)
# The client's demo table in a window (tc_add_window_test).
function(tc_add_demo_window_test client)
  tc_add_window_test(${client}_demo_window
                     COMMAND $<TARGET_FILE:${client}> --screenshot ${client}_window.png
                             --requests ${client}_window.requests
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

set(TC_FRAME_ART ${CMAKE_CURRENT_LIST_DIR}/../platform/frame/res/frame_art.txt)

function(tc_add_client)
  cmake_parse_arguments(C "BASS;VOICE_FLAT;OPTIONS_WINDOW" "NAME;DEMO_TABLE;VOICE_FOLDER;OPTIONS"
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
  set(options "")
  if(C_OPTIONS)
    get_filename_component(options ${C_OPTIONS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_target_properties(${name} PROPERTIES TC_PROGRAM_DIR ${dir} TC_PROGRAM_RES_DIR ${dir}/res
                        TC_PROGRAM_DEMO_TABLE "${demo}" TC_PROGRAM_OPTIONS "${options}")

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

  if(C_OPTIONS AND TC_TESTS)
    set(window "")
    if(C_OPTIONS_WINDOW)
      set(window WINDOW)
    endif()
    tc_add_option_test(${name} ${window})
  endif()

  # Start-up measure, the same for every client.
  tc_add_startup_measure(${name})
endfunction()
