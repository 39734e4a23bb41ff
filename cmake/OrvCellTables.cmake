# The cell table and the bitmap names of each edition are generated from the
# cell manifest (tools/sample-data/cells/CellManifest.txt), the same source
# from which orv-sample-data draws the sample bitmaps.

#
# The picture-kind tables (CharacterPictureIds, KindPictures) are generated
# the same way from tools/sample-data/cells/PictureKinds.txt, checked against
# the manifest.

set(ORV_CELL_MANIFEST ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/CellManifest.txt)
set(ORV_PICTURE_KINDS ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/PictureKinds.txt)

add_library(orv_cell_manifest STATIC ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/CellManifest.cpp
                                     ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/PictureKinds.cpp)
target_include_directories(orv_cell_manifest PUBLIC ${CMAKE_SOURCE_DIR}/tools/sample-data/cells)

add_executable(orv-cell-tables ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/GenerateCellTables.cpp)
target_link_libraries(orv-cell-tables PRIVATE orv_cell_manifest)
add_executable(orv-picture-tables ${CMAKE_SOURCE_DIR}/tools/sample-data/cells/GeneratePictureTables.cpp)
target_link_libraries(orv-picture-tables PRIVATE orv_cell_manifest)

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

# Sets <out> to the generated picture-kind tables of <edition> (game code).
function(orv_picture_table_source edition out)
  set(pictures ${CMAKE_BINARY_DIR}/generated/PictureTables_${edition}.cpp)
  add_custom_command(OUTPUT ${pictures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND orv-picture-tables ${ORV_CELL_MANIFEST} ${ORV_PICTURE_KINDS} ${edition} ${pictures}
    DEPENDS orv-picture-tables ${ORV_CELL_MANIFEST} ${ORV_PICTURE_KINDS}
    COMMENT "Generating the ${edition} picture-kind tables"
    VERBATIM)
  set(${out} ${pictures} PARENT_SCOPE)
endfunction()
