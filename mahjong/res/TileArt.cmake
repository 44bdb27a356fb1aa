# The picture list of a mahjong tile set: strips of 43 cells each (cell 0 a
# back, 1-9 characters, 10-18 bamboo, 19-27 dots, 28-34 the honours, 35-42 the
# flowers), and single backs (hand backs and wall pictures). Bitmaps are keyed
# with magenta. Every mahjong client writes its own set with its ids and sizes:
#
# mahjong_write_tile_art(FILE file
#   STRIPS "id cell-width cell-height layout text-size" ...
#   [TINTED "id cell-width cell-height layout text-size face-colour" ...]
#   BACKS "id width height" ...)
#
# TINTED strips are drawn as STRIPS on faces of another colour (won or marked
# tiles).
#
# A strip's layout says how its faces read: upright (number over suit),
# flipped (suit over number, the seat opposite), left (number at the right
# end, lying tops to the right) or right (number at the left end).

set(_T_NUM " |一|二|三|四|五|六|七|八|九|一|二|三|四|五|六|七|八|九|一|二|三|四|五|六|七|八|九| ")
set(_T_SUIT " |万|万|万|万|万|万|万|万|万|条|条|条|条|条|条|条|条|条|筒|筒|筒|筒|筒|筒|筒|筒|筒| ")
set(_T_BIG " | | | | | | | | | | | | | | | | | | | | | | | | | | | |东|南|西|北|中|发|白|春|夏|秋|冬|梅|兰|竹|菊")
set(_T_BACK "#2F7A4A")
set(_T_FACE "#FBF5E6")
set(_T_EDGE "#3A3020")


# Ink per cell: red characters, green bamboo, blue dots, honours in their
# colours, flowers in purple.
set(_T_INK "${_T_BACK}")
foreach(c RANGE 1 42)
  if(c LESS 10)
    set(i "#B01E1E")
  elseif(c LESS 19)
    set(i "#1E7A2E")
  elseif(c LESS 28)
    set(i "#1E3E9A")
  elseif(c LESS 32)
    set(i "#1E1E1E")
  elseif(c EQUAL 32)
    set(i "#C0201A")
  elseif(c EQUAL 33)
    set(i "#1E7A2E")
  elseif(c EQUAL 34)
    set(i "#1E3E9A")
  else()
    set(i "#7A2E8A")
  endif()
  string(APPEND _T_INK "|${i}")
endforeach()

# One strip: LAYOUT upright (number over suit), flipped (suit over number),
# left (number at the right end) or right (number at the left end).
function(_mahjong_strip out id w h layout numsize)
  math(EXPR total "${w} * 43")
  math(EXPR half "${h} / 2")
  math(EXPR wh "${w} / 2")
  set(fill "${_T_BACK}|${_T_FACE}")
  set(s "picture bitmap/${id}.png ${total} ${h}\nstrip 43\ncells key\n")
  string(APPEND s "cells round 0 0 ${w} ${h} 4 ${fill} ${_T_EDGE}\n")
  set(f "\"黑体\"")
  if(layout STREQUAL "upright")
    string(APPEND s "cells text 0 1 ${w} ${half} ${_T_INK} ${f} ${numsize} center,middle,bold \"${_T_NUM}\"\n")
    string(APPEND s "cells text 0 ${half} ${w} ${half} ${_T_INK} ${f} ${numsize} center,middle \"${_T_SUIT}\"\n")
  elseif(layout STREQUAL "flipped")
    string(APPEND s "cells text 0 1 ${w} ${half} ${_T_INK} ${f} ${numsize} center,middle \"${_T_SUIT}\"\n")
    string(APPEND s "cells text 0 ${half} ${w} ${half} ${_T_INK} ${f} ${numsize} center,middle,bold \"${_T_NUM}\"\n")
  elseif(layout STREQUAL "left")
    string(APPEND s "cells text 0 0 ${wh} ${h} ${_T_INK} ${f} ${numsize} center,middle \"${_T_SUIT}\"\n")
    string(APPEND s "cells text ${wh} 0 ${wh} ${h} ${_T_INK} ${f} ${numsize} center,middle,bold \"${_T_NUM}\"\n")
  else()
    string(APPEND s "cells text 0 0 ${wh} ${h} ${_T_INK} ${f} ${numsize} center,middle,bold \"${_T_NUM}\"\n")
    string(APPEND s "cells text ${wh} 0 ${wh} ${h} ${_T_INK} ${f} ${numsize} center,middle \"${_T_SUIT}\"\n")
  endif()
  math(EXPR bigsize "${numsize} + ${numsize} / 3")
  string(APPEND s "cells text 0 0 ${w} ${h} ${_T_INK} ${f} ${bigsize} center,middle,bold \"${_T_BIG}\"\n")
  set(${out} "${s}\n" PARENT_SCOPE)
endfunction()

function(_mahjong_tinted out id w h layout numsize face)
  set(_T_FACE "${face}")
  _mahjong_strip(s ${id} ${w} ${h} ${layout} ${numsize})
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# A face-down picture; STACK draws a second tile under the first.
function(_mahjong_back out id w h)
  math(EXPR iw "${w} - 6")
  math(EXPR ih "${h} - 6")
  set(s "picture bitmap/${id}.png ${w} ${h}\nkey\n")
  string(APPEND s "round 0 0 ${w} ${h} 4 ${_T_BACK} ${_T_EDGE}\n")
  string(APPEND s "round 3 3 ${iw} ${ih} 3 #3E9460\n\n")
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# Appends to OUT the pictures that FN writes, one for each entry of ITEMS,
# each entry being COUNT values.
function(_mahjong_each out fn count what)
  set(s "${${out}}")
  foreach(item IN LISTS ARGN)
    separate_arguments(item)
    list(LENGTH item n)
    if(NOT n EQUAL count)
      message(FATAL_ERROR "mahjong_write_tile_art: a ${what}, not \"${item}\"")
    endif()
    cmake_language(CALL ${fn} x ${item})
    string(APPEND s "${x}")
  endforeach()
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

function(mahjong_write_tile_art)
  cmake_parse_arguments(A "" "FILE" "STRIPS;TINTED;BACKS" ${ARGN})
  if(NOT A_FILE OR NOT A_STRIPS)
    message(FATAL_ERROR "mahjong_write_tile_art needs FILE and STRIPS")
  endif()
  set(s "# Written by mahjong/res/TileArt.cmake.\n")
  _mahjong_each(s _mahjong_strip 5 "strip is \"id width height layout text-size\"" ${A_STRIPS})
  _mahjong_each(s _mahjong_tinted 6 "tinted strip is \"id width height layout text-size face\"" ${A_TINTED})
  _mahjong_each(s _mahjong_back 3 "back is \"id width height\"" ${A_BACKS})
  file(WRITE ${A_FILE} "${s}")
endfunction()
