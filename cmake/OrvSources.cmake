# Source discovery.
#
#   src/platform/                     orv_platform, built once
#   src/engine/common/                orv_engine_common, built once
#   src/engine/<part>/ (not program/) orv_engine_<edition>: the engine core
#   src/<layer>/common/               orv_common, built once
#   src/<layer>/ and src/engine/program/
#                                     orv_game_<edition>
#
# The engine core (engine/ without program/) sees only engine/, edition/ and
# platform/: see orv_engine_include_root.

set(ORV_EDITION_LAYERS engine ui world field town event battle camp shell edition)
set(ORV_GAME_LAYERS ui world field town event battle camp shell edition)

function(orv_glob_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The engine core outside engine/common/ and engine/program/.
function(orv_glob_engine_sources out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*.cpp)
  list(FILTER files EXCLUDE REGEX "/src/engine/(common|program)/")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every src/<layer>/common/ folder above the engine.
function(orv_glob_common_sources out)
  set(all)
  foreach(layer IN LISTS ORV_GAME_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/${layer}/common/*.cpp)
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The game layers outside their common/ folders, and the program (engine/program).
function(orv_glob_edition_sources out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/program/*.cpp)
  foreach(layer IN LISTS ORV_GAME_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    list(FILTER files EXCLUDE REGEX "/common/")
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The include root of the engine core: links to src/edition, src/platform and
# every src/engine/<part> but program/, nothing else. Compiled against this
# root alone, an engine core file that includes ui/, world/, shell/,
# engine/program/ or any other layer above it fails to build.
function(orv_engine_include_root out)
  set(root ${CMAKE_BINARY_DIR}/engine-core-include)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/engine)
  foreach(dir edition platform)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  file(GLOB parts LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*)
  foreach(part IN LISTS parts)
    get_filename_component(name ${part} NAME)
    if(IS_DIRECTORY ${part} AND NOT name STREQUAL "program")
      file(CREATE_LINK ${part} ${root}/engine/${name} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
