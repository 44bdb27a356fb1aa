# A program's options kept across a restart (cmake -P; tc_add_client's OPTIONS
# makes the tests). In a fresh config folder the program plays CHANGE, a table
# script that opens its option dialog as a player does, clicks every option
# away from its default and presses OK; the profile must then hold every key
# of PROFILE (an INI file of the values expected). A second run plays KEPT,
# which opens the dialog and presses OK without a change: what the dialog
# showed is written back, so the profile holds the same values only when the
# program read them at its start.
#
# With OTHER (a second program) and OTHER_KEPT, OTHER_PROFILE: after the first
# program's change, the other program's own open-and-OK run on the same config
# folder must not show any of its expected values (it starts from its
# defaults, not from the first program's file), and the first profile stays.
#
#   -DPROGRAM=path -DCHANGE=file -DKEPT=file -DPROFILE=file -DWORK=dir
#   [-DXVFB=xvfb-run|args...]  in a window on a virtual display, else headless
#   [-DOTHER=path -DOTHER_KEPT=file -DOTHER_PROFILE=file]

foreach(v PROGRAM CHANGE KEPT PROFILE WORK)
  if(NOT ${v})
    message(FATAL_ERROR "OptionRoundTrip: ${v} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" XVFB "${XVFB}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

# Plays `script` through `program`; stops the test unless it ran through.
function(play program script tag)
  if(XVFB)
    set(cmd ${XVFB} ${program} --table ${script} --screenshot ${WORK}/${tag}.png)
  else()
    set(cmd ${program} --headless --table ${script} --screenshot ${WORK}/${tag}.png)
  endif()
  execute_process(COMMAND ${cmd} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tag}: ${script} did not run through (${rc}):\n${out}${err}")
  endif()
endfunction()

# "section/key=value" entries of an INI file, section and key in lower case.
function(read_ini file out)
  set(entries "")
  set(section "")
  if(EXISTS ${file})
    file(STRINGS ${file} lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^\\[(.*)\\]$")
        string(TOLOWER "${CMAKE_MATCH_1}" section)
      elseif(line MATCHES "^([^=;#]+)=(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" key)
        string(TOLOWER "${key}" key)
        string(STRIP "${CMAKE_MATCH_2}" value)
        list(APPEND entries "${section}/${key}=${value}")
      endif()
    endforeach()
  endif()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# The profile of `program`: the one file its run made in the config folder.
function(profile_of program out)
  get_filename_component(name ${program} NAME)
  set(${out} ${WORK}/config/tableclients/${name}.ini PARENT_SCOPE)
endfunction()

# Every expected entry is in the profile (`want` true) or none is (false).
function(check program expected want when)
  profile_of(${program} path)
  read_ini(${path} have)
  read_ini(${expected} entries)
  if(NOT entries)
    message(FATAL_ERROR "${expected} names no option")
  endif()
  foreach(e IN LISTS entries)
    list(FIND have "${e}" at)
    if(want AND at EQUAL -1)
      file(READ ${path} text)
      message(FATAL_ERROR "${when}: the profile lacks ${e}; it holds:\n${text}")
    elseif(NOT want AND NOT at EQUAL -1)
      file(READ ${path} text)
      message(FATAL_ERROR "${when}: the profile holds ${e}, the other program's value:\n${text}")
    endif()
  endforeach()
endfunction()

play(${PROGRAM} ${CHANGE} changed)
check(${PROGRAM} ${PROFILE} TRUE "after the options were changed")
if(OTHER)
  play(${OTHER} ${OTHER_KEPT} other)
  check(${OTHER} ${OTHER_PROFILE} FALSE "the other program after the first one's change")
  check(${PROGRAM} ${PROFILE} TRUE "the first program's profile after the other one ran")
else()
  play(${PROGRAM} ${KEPT} kept)
  check(${PROGRAM} ${PROFILE} TRUE "after a restart and OK")
endif()
