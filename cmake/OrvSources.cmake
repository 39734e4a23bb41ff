# Source discovery.
#
#   src/platform/                     orv_platform, built once
#   src/engine/common/                orv_engine_common, built once
#   src/engine/<part>/ (not common/)  orv_engine_<edition>: the engine
#   src/<layer>/common/               orv_common, built once
#   src/<layer>/ and src/program/     orv_game_<edition>
#
# The engine sees only engine/, edition/ and platform/: see
# orv_engine_include_root. The model and the toolkit (world/,
# ui/, their common/ folders included) see only themselves, the engine,
# edition/ and platform/: see orv_model_include_root.

set(ORV_EDITION_LAYERS engine ui world field town event battle camp shell program edition)
set(ORV_GAME_LAYERS ui world field town event battle camp shell program edition)

function(orv_glob_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The engine outside engine/common/.
function(orv_glob_engine_sources out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*.cpp)
  list(FILTER files EXCLUDE REGEX "/src/engine/common/")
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

# The game layers outside their common/ folders, the program among them.
function(orv_glob_edition_sources out)
  set(all)
  foreach(layer IN LISTS ORV_GAME_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    list(FILTER files EXCLUDE REGEX "/common/")
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# An include root in the build folder named `name`: links to src/<dir> for
# each dir given, nothing else. A file compiled against it alone fails to
# build when it includes anything else ("No such file or directory").
function(orv_include_root name out)
  set(root ${CMAKE_BINARY_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include root of the engine: src/engine, src/edition and src/platform.
# An engine file that includes ui/, world/, shell/, program/ or any other
# layer above it fails to build.
function(orv_engine_include_root out)
  orv_include_root(engine-include root engine edition platform)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include root of the model and the toolkit: src/world, src/ui, the
# engine, src/edition and src/platform. A world/ or ui/ file that includes a
# screen layer (shell/, camp/, battle/, field/, town/, event/) or program/
# fails to build.
function(orv_model_include_root out)
  orv_include_root(model-include root world ui engine edition platform)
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
