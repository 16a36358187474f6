# Fails when a source file includes a header of a higher layer, or when code
# outside host/ includes the libraries and system interfaces only the host
# layer may use. Run by the build (target layerCheck) with -DSRC=<source dir>
# and -DSTAMP=<file written when every file passes>.
#
# Layers, lowest first; a file may include its own layer and those below:
#   0 host
#   1 common, platform
#   2 levels, game
#   3 frontend, multiplayer, online
#   4 app
# host/testing/ is the test support: only tests/, bench/ and host/testing/
# itself include it. host/internal/ is the host's own: only host/ includes
# it. tests/, bench/ and fuzz/ (the fuzz targets) may include every layer;
# tools/ only tools/.

set(layer_host 0)
set(layer_common 1)
set(layer_platform 1)
set(layer_levels 2)
set(layer_game 2)
set(layer_frontend 3)
set(layer_multiplayer 3)
set(layer_online 3)
set(layer_app 4)
set(layer_tests 9)
set(layer_bench 9)
set(layer_fuzz 9)

# Headers of the libraries and system interfaces the host stands in front of.
set(host_only_pattern "^(SDL[^/]*\\.h|SDL2/.*|X11/.*|ft2build\\.h|freetype/.*|fontconfig/.*|curl/.*|sys/socket\\.h|netinet/.*|arpa/.*|netdb\\.h|poll\\.h|sys/select\\.h)$")

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${SRC}"
  "${SRC}/host/*.cpp" "${SRC}/host/*.h"
  "${SRC}/common/*.cpp" "${SRC}/common/*.h"
  "${SRC}/platform/*.cpp" "${SRC}/platform/*.h"
  "${SRC}/levels/*.cpp" "${SRC}/levels/*.h"
  "${SRC}/game/*.cpp" "${SRC}/game/*.h"
  "${SRC}/frontend/*.cpp" "${SRC}/frontend/*.h"
  "${SRC}/multiplayer/*.cpp" "${SRC}/multiplayer/*.h"
  "${SRC}/online/*.cpp" "${SRC}/online/*.h"
  "${SRC}/app/*.cpp" "${SRC}/app/*.h"
  "${SRC}/tests/*.cpp" "${SRC}/tests/*.h"
  "${SRC}/bench/*.cpp" "${SRC}/bench/*.h"
  "${SRC}/tools/*.cpp" "${SRC}/tools/*.h"
  "${SRC}/fuzz/*.cpp" "${SRC}/fuzz/*.h")

foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  set(is_test_support FALSE)
  if(source MATCHES "^host/testing/")
    set(is_test_support TRUE)
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target "${header}")
      if(folder STREQUAL "tools")
        if(NOT target STREQUAL "tools")
          list(APPEND failures "${source}: tools include only tools: \"${header}\"")
        endif()
        continue()
      endif()
      if(header MATCHES "^host/testing/" AND NOT is_test_support
         AND NOT folder STREQUAL "tests" AND NOT folder STREQUAL "bench" AND NOT folder STREQUAL "fuzz")
        list(APPEND failures "${source}: only tests, benchmarks and fuzz targets include the test support: \"${header}\"")
        continue()
      endif()
      if(header MATCHES "^host/internal/" AND NOT folder STREQUAL "host")
        list(APPEND failures "${source}: only the host includes \"${header}\"")
        continue()
      endif()
      if(NOT DEFINED layer_${target})
        continue()  # a header next to the file, or not of the game
      endif()
      if(${layer_${target}} GREATER ${layer_${folder}})
        list(APPEND failures "${source}: includes \"${header}\" of a higher layer")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${host_only_pattern}" AND NOT folder STREQUAL "host"
         AND NOT source MATCHES "^tests/host/")
        list(APPEND failures "${source}: only host/ includes <${header}>")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}\nSee the README's Layout section.")
endif()
file(WRITE "${STAMP}" "ok\n")
