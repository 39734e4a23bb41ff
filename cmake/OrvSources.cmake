# Source discovery. Every layer folder under src/ is compiled once per
# edition, except its common/ sub-folder, which is edition-independent and
# built once. src/platform is its own library.

set(ORV_EDITION_LAYERS engine ui world field town event battle camp shell edition hooks)

function(orv_glob_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(orv_glob_common_sources out)
  set(all)
  foreach(layer IN LISTS ORV_EDITION_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/${layer}/common/*.cpp)
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(orv_glob_edition_sources out)
  set(all)
  foreach(layer IN LISTS ORV_EDITION_LAYERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    list(FILTER files EXCLUDE REGEX "/common/")
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
