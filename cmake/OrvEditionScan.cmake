# Which sources depend on the edition. A source is compiled once per edition
# only when it, or a file it includes (quoted includes, followed through the
# source tree), includes edition/Edition.h or names an ORV_EDITION_ macro;
# every other source is compiled once and its object linked into both
# editions. Edition.h refuses to compile without an edition, so a source that
# starts to depend on the edition after the last configure fails loudly until
# CMake runs again.

# The folders a quoted include is looked up in, after the including file's own.
set(ORV_SCAN_ROOTS ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools/sample-data)

# Sets <out> to TRUE when <file> depends on the edition. Results are kept in
# global properties, so every file is read once per configure.
function(orv_file_needs_edition file out)
  get_property(known GLOBAL PROPERTY "ORV_EDITION_DEP:${file}" SET)
  if(known)
    get_property(result GLOBAL PROPERTY "ORV_EDITION_DEP:${file}")
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # A file being looked at counts as free while its own includes are followed
  # (include cycles end there).
  set_property(GLOBAL PROPERTY "ORV_EDITION_DEP:${file}" FALSE)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"|ORV_EDITION_")
  set(result FALSE)
  get_filename_component(dir ${file} DIRECTORY)
  foreach(line IN LISTS lines)
    if(line MATCHES "ORV_EDITION_")
      set(result TRUE)
      break()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(found "")
    foreach(root IN ITEMS ${dir} ${ORV_SCAN_ROOTS})
      if(EXISTS ${root}/${name} AND NOT IS_DIRECTORY ${root}/${name})
        get_filename_component(found ${root}/${name} ABSOLUTE)
        break()
      endif()
    endforeach()
    if(found)
      orv_file_needs_edition(${found} dep)
      if(dep)
        set(result TRUE)
        break()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "ORV_EDITION_DEP:${file}" ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Splits <sources> into <out_edition> (compiled per edition) and <out_once>.
function(orv_split_by_edition sources out_edition out_once)
  set(edition_list)
  set(once_list)
  foreach(source IN LISTS ${sources})
    orv_file_needs_edition(${source} dep)
    if(dep)
      list(APPEND edition_list ${source})
    else()
      list(APPEND once_list ${source})
    endif()
  endforeach()
  set(${out_edition} ${edition_list} PARENT_SCOPE)
  set(${out_once} ${once_list} PARENT_SCOPE)
endfunction()
