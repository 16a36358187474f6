# Lays the shipped level folders into the run directory. The campaign in
# spLevels/ is the game's own and is brought up to date on every layout; the
# match maps in myLevels/ (and anything shipped into downloadLevels/) go into
# folders that belong to the player, so a file there is copied only when the
# player has no file of that name: a map the player edited or made under the
# same name is never overwritten.
foreach(dir spLevels myLevels downloadLevels)
  file(GLOB files "${SRC}/${dir}/*")
  foreach(f ${files})
    get_filename_component(name "${f}" NAME)
    if("${dir}" STREQUAL "spLevels" OR NOT EXISTS "${DST}/${dir}/${name}")
      file(COPY "${f}" DESTINATION "${DST}/${dir}")
    endif()
  endforeach()
endforeach()
