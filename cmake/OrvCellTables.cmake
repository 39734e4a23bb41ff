# The cell table and the bitmap names of each edition are generated from the
# cell manifest (tools/sample-data/cells/CellManifest.txt), the same source
# from which orv-sample-data draws the sample bitmaps.

set(ORV_CELL_MANIFEST ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/CellManifest.txt)

add_library(orv_cell_manifest STATIC ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/CellManifest.cpp)
target_include_directories(orv_cell_manifest PUBLIC ${CMAKE_SOURCE_DIR}/tools/sample-data/cells)

add_executable(orv-cell-tables ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/GenerateCellTables.cpp)
target_link_libraries(orv-cell-tables PRIVATE orv_cell_manifest)

# Sets <out> to the generated CellTable source of <edition> (deluxe or standard).
function(orv_cell_table_source edition out)
  set(file ${CMAKE_BINARY_DIR}/generated/CellTable_${edition}.cpp)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND orv-cell-tables ${ORV_CELL_MANIFEST} ${edition} ${file}
    DEPENDS orv-cell-tables ${ORV_CELL_MANIFEST}
    COMMENT "Generating the ${edition} cell table"
    VERBATIM)
  set(${out} ${file} PARENT_SCOPE)
endfunction()
