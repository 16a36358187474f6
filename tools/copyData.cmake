# Copies the shipped level directories into the run directory without
# touching files the player has made there.
foreach(dir spLevels myLevels downloadLevels)
  file(GLOB files "${SRC}/${dir}/*")
  foreach(f ${files})
    get_filename_component(name "${f}" NAME)
    if(NOT EXISTS "${DST}/${dir}/${name}" OR "${dir}" STREQUAL "spLevels")
      file(COPY "${f}" DESTINATION "${DST}/${dir}")
    endif()
  endforeach()
endforeach()
