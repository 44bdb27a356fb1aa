# Sounds made at build time for a program's folder; both need the tunes
# maker tunes_make (tools/tunes).
#
# tc_make_tunes(TARGET target DIR program_dir IDS id ...)
# Writes the background tune of each resource id as <DIR>/res/midi/<id>.mid,
# the file the program's MIDI resource <id> is read from.
#
# tc_make_voices(TARGET target DIR program_dir [FOLDER subdir] [WORDS w1 w2 ...] [COPY_TO subdir ...]
#                [EFFECTS name=kind ...] [WAVES name=kind ...] [SONGS file=tune ...])
# Speaks each word with espeak-ng's Mandarin voice, once per gender, into
# <DIR>/<FOLDER>/boy/<word>.mp3 and girl/<word>.mp3 (encoded with lame), and
# copies those files into the folders of COPY_TO. A word written file=text
# names its file apart from what is spoken (a file named "<name>.wav" is
# written as WAVE instead of MP3), and {G} in a file name becomes B
# in boy/ and G in girl/ ("{G}_W_1=一万" gives boy/B_W_1.mp3). EFFECTS become
# <DIR>/Sound/<name>.mp3 (a name may hold a folder) from the tunes maker's WAVE files; WAVES become the
# program's WAVE resources <DIR>/res/wave/<name>.wav (no encoder needed); SONGS
# become <DIR>/<file> (an MP3 path below the program's folder) played from a
# tune of the tunes maker. With FLAT both genders' words lie in <FOLDER>
# itself, named apart by {boy|girl} choices in the file name ("{B_|}W_1_1"
# gives B_W_1_1.mp3 and W_1_1.mp3); a name the same for both is made once. Each file is one custom command output,
# so a build makes it once. Without espeak-ng or lame no voice is made (the
# client stays silent where a file is missing).

function(tc_require_tunes_maker caller)
  if(NOT TARGET tunes_make)
    message(FATAL_ERROR "${caller}: the tools directory (tunes_make) is not configured")
  endif()
endfunction()

function(tc_make_tunes)
  cmake_parse_arguments(T "" "TARGET;DIR" "IDS" ${ARGN})
  tc_require_tunes_maker("tc_make_tunes(${T_TARGET})")
  set(outputs "")
  foreach(id IN LISTS T_IDS)
    set(mid ${T_DIR}/res/midi/${id}.mid)
    add_custom_command(OUTPUT ${mid}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${T_DIR}/res/midi
      COMMAND tunes_make midi ${id} ${mid}
      DEPENDS tunes_make VERBATIM)
    list(APPEND outputs ${mid})
  endforeach()
  add_custom_target(${T_TARGET} ALL DEPENDS ${outputs})
endfunction()

function(tc_make_voices)
  cmake_parse_arguments(V "FLAT" "TARGET;DIR;FOLDER" "WORDS;COPY_TO;EFFECTS;WAVES;SONGS" ${ARGN})
  if(V_EFFECTS OR V_WAVES OR V_SONGS)
    tc_require_tunes_maker("tc_make_voices(${V_TARGET})")
  endif()
  find_program(ESPEAK_NG espeak-ng)
  find_program(LAME lame)
  set(outputs "")
  if(ESPEAK_NG AND LAME)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/voices_work)
    foreach(gender boy girl)
      if(gender STREQUAL "boy")
        set(voice cmn+m3)
      else()
        set(voice cmn+f3)
      endif()
      set(index 0)
      foreach(entry IN LISTS V_WORDS)
        set(word ${entry})
        set(spoken ${entry})
        string(FIND "${entry}" "=" eq)
        if(eq GREATER 0)
          string(SUBSTRING "${entry}" 0 ${eq} word)
          math(EXPR after "${eq} + 1")
          string(SUBSTRING "${entry}" ${after} -1 spoken)
        endif()
        string(TOUPPER ${gender} upper)
        string(SUBSTRING ${upper} 0 1 letter)
        string(REPLACE "{G}" "${letter}" word "${word}")
        set(subdir /${gender})
        if(V_FLAT)
          set(subdir "")
          string(REGEX REPLACE "{([^|}]*)\\|([^}]*)}" "\\1" boyword "${word}")
          if(gender STREQUAL "boy")
            set(word ${boyword})
          else()
            string(REGEX REPLACE "{([^|}]*)\\|([^}]*)}" "\\2" word "${word}")
            if(word STREQUAL boyword)
              math(EXPR index "${index} + 1")
              continue()
            endif()
          endif()
        endif()
        if(word MATCHES "\\.wav$")
          # A WAVE file as the speech synthesiser writes it.
          set(mp3 ${V_DIR}/${V_FOLDER}${subdir}/${word})
          add_custom_command(OUTPUT ${mp3}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${V_DIR}/${V_FOLDER}${subdir}
            COMMAND ${ESPEAK_NG} -v ${voice} -s 140 -w ${mp3} ${spoken}
            VERBATIM)
        else()
          set(word ${word}.mp3)
          set(mp3 ${V_DIR}/${V_FOLDER}${subdir}/${word})
          set(wav ${work}/${gender}_${index}.wav)
          add_custom_command(OUTPUT ${mp3}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${V_DIR}/${V_FOLDER}${subdir}
            COMMAND ${ESPEAK_NG} -v ${voice} -s 140 -w ${wav} ${spoken}
            COMMAND ${LAME} --quiet -b 48 ${wav} ${mp3}
            VERBATIM)
        endif()
        list(APPEND outputs ${mp3})
        foreach(copy IN LISTS V_COPY_TO)
          set(copied ${V_DIR}/${copy}${subdir}/${word})
          add_custom_command(OUTPUT ${copied}
            COMMAND ${CMAKE_COMMAND} -E copy ${mp3} ${copied}
            DEPENDS ${mp3} VERBATIM)
          list(APPEND outputs ${copied})
        endforeach()
        math(EXPR index "${index} + 1")
      endforeach()
    endforeach()
    foreach(effect IN LISTS V_EFFECTS)
      string(REPLACE "=" ";" parts ${effect})
      list(GET parts 0 name)
      list(GET parts 1 kind)
      set(mp3 ${V_DIR}/Sound/${name}.mp3)
      get_filename_component(folder ${mp3} DIRECTORY)
      set(wav ${work}/effect_${kind}.wav)
      add_custom_command(OUTPUT ${mp3}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${folder}
        COMMAND tunes_make wave ${kind} ${wav}
        COMMAND ${LAME} --quiet -b 64 ${wav} ${mp3}
        DEPENDS tunes_make VERBATIM)
      list(APPEND outputs ${mp3})
    endforeach()
    foreach(song IN LISTS V_SONGS)
      string(REPLACE "=" ";" parts ${song})
      list(GET parts 0 file)
      list(GET parts 1 tune)
      set(mp3 ${V_DIR}/${file})
      get_filename_component(folder ${mp3} DIRECTORY)
      set(wav ${work}/song_${tune}.wav)
      add_custom_command(OUTPUT ${mp3}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${folder}
        COMMAND tunes_make song ${tune} ${wav}
        COMMAND ${LAME} --quiet -b 64 ${wav} ${mp3}
        DEPENDS tunes_make VERBATIM)
      list(APPEND outputs ${mp3})
    endforeach()
  else()
    message(STATUS "espeak-ng or lame missing: ${V_TARGET} makes no voices")
  endif()
  foreach(wave IN LISTS V_WAVES)
    string(REPLACE "=" ";" parts ${wave})
    list(GET parts 0 name)
    list(GET parts 1 kind)
    set(out ${V_DIR}/res/wave/${name}.wav)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${V_DIR}/res/wave
      COMMAND tunes_make wave ${kind} ${out}
      DEPENDS tunes_make VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${V_TARGET} ALL DEPENDS ${outputs})
endfunction()
