# Lays out a shipped folder over a run directory the player has used and
# fails unless the player's own files survive, shipped files the player lacks
# arrive, and the campaign is brought up to date.
set(src "${WORK}/shipped")
set(dst "${WORK}/run")
file(REMOVE_RECURSE "${WORK}")
# The player's run directory: an old campaign level, an arena of their own
# under a shipped name, and a received level under a shipped name. The
# shipped files are written a second later, so that a copy that merely goes
# by age would overwrite the player's.
file(WRITE "${dst}/spLevels/Level 01.txt" "campaign, old")
file(WRITE "${dst}/myLevels/Arena.txt" "the player's own arena")
file(WRITE "${dst}/downloadLevels/Gift.txt" "received from a friend")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
file(WRITE "${src}/spLevels/Level 01.txt" "campaign, new")
file(WRITE "${src}/spLevels/Level 02.txt" "campaign, added")
file(WRITE "${src}/myLevels/Arena.txt" "shipped arena")
file(WRITE "${src}/myLevels/Caves.txt" "shipped caves")
file(WRITE "${src}/downloadLevels/Gift.txt" "shipped gift")

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DDST=${dst} -P "${COPY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the layout failed")
endif()

foreach(check
    "myLevels/Arena.txt|the player's own arena"
    "myLevels/Caves.txt|shipped caves"
    "downloadLevels/Gift.txt|received from a friend"
    "spLevels/Level 01.txt|campaign, new"
    "spLevels/Level 02.txt|campaign, added")
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts 0 file)
  list(GET parts 1 expected)
  if(NOT EXISTS "${dst}/${file}")
    message(FATAL_ERROR "${file} is missing")
  endif()
  file(READ "${dst}/${file}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${file} holds \"${actual}\", expected \"${expected}\"")
  endif()
endforeach()
message(STATUS "the player's files kept, the missing ones and the campaign laid out")
