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
# platform/: see orv_engine_include_root. The model and the toolkit (world/,
# ui/, their common/ folders included) see only themselves, the engine core,
# edition/ and platform/: see orv_model_include_root.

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

# An include root in the build folder named `name`: links to src/<dir> for
# each dir given and to every src/engine/<part> but program/, nothing else.
# A file compiled against it alone fails to build when it includes anything
# else ("No such file or directory").
function(orv_include_root name out)
  set(root ${CMAKE_BINARY_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/engine)
  foreach(dir IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  file(GLOB parts LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*)
  foreach(part IN LISTS parts)
    get_filename_component(part_name ${part} NAME)
    if(IS_DIRECTORY ${part} AND NOT part_name STREQUAL "program")
      file(CREATE_LINK ${part} ${root}/engine/${part_name} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include root of the engine core: the engine core, src/edition and
# src/platform. An engine core file that includes ui/, world/, shell/,
# engine/program/ or any other layer above it fails to build.
function(orv_engine_include_root out)
  orv_include_root(engine-core-include root edition platform)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include root of the model and the toolkit: src/world, src/ui, the
# engine core, src/edition and src/platform. A world/ or ui/ file that
# includes a screen layer (shell/, camp/, battle/, field/, town/, event/) or
# engine/program/ fails to build.
function(orv_model_include_root out)
  orv_include_root(model-include root world ui edition platform)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Splits a list of sources into the model's and the toolkit's (src/world/,
# src/ui/) and the rest.
function(orv_split_model sources out_model out_rest)
  set(model ${${sources}})
  set(rest ${${sources}})
  list(FILTER model INCLUDE REGEX "/src/(world|ui)/")
  list(FILTER rest EXCLUDE REGEX "/src/(world|ui)/")
  set(${out_model} ${model} PARENT_SCOPE)
  set(${out_rest} ${rest} PARENT_SCOPE)
endfunction()
