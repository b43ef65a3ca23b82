# g++ before 13, once its optimiser inlines libstdc++'s own string and vector
# copies, reports copies that overlap (-Wrestrict), write or read past their
# end (-Wstringop-overflow, -Wstringop-overread) or index out of bounds
# (-Warray-bounds) where none can: a length it cannot bound is taken as any
# size_t (`"text" + std::to_string(n)`, a string inserted at the front, a
# `replace` in place, a literal assigned to a string member), a moved short
# string as longer than its local buffer, a store through a pointer on the
# path where it would be null as a write into nothing. These are its known
# false positives, gone in 13. What it reports depends on how each source is
# batched and inlined, so a list of sources drifts with every change: write
# the text so that g++ does not misread it instead. `rw::joined` and `rw::replacedAll`
# (shared/text_building.h) append, compiled once in rw_shared; a literal
# assigned to a string member goes through `std::string("1")`.
#
# The sources below are not rewritten yet: with the four on, g++ 12.2
# (Debian 12) warned there, each compiled alone, in the build types named
# (tests/engine/model/class_data_fixture.h draws them in the three tests that
# include it). A listed source is compiled outside the unity batches, in every
# build type (the program's sources are compiled one by one in any case); the
# four go off together for it in those build types alone, because g++ reports
# a copy once, under the first of the four that is on. The rest of the code
# keeps them. bench/large_diagram.h, whose inline code draws them in every
# benchmark, turns them off around those lines instead. To take a source off
# the list, rewrite what draws them, then build Release and RelWithDebInfo
# again with g++ 12 and find no warning: unlisted, a test source joins a unity
# batch, where the batch's other sources may draw them too.
#
# rw_gcc_false_positives(DIRECTORY <dir> CONFIGS <config>... SOURCES
#     <source>...): paths from the top of the tree; <dir> is the folder whose
# CMakeLists.txt adds the sources to their target.
function(rw_gcc_false_positives)
  cmake_parse_arguments(ARG "" "DIRECTORY" "CONFIGS;SOURCES" ${ARGN})
  string(REPLACE ";" "," configs "${ARG_CONFIGS}")
  set(options)
  foreach(warning IN ITEMS restrict stringop-overflow stringop-overread array-bounds)
    list(APPEND options "$<$<CONFIG:${configs}>:-Wno-${warning}>")
  endforeach()
  list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  set_property(SOURCE ${ARG_SOURCES} DIRECTORY ${PROJECT_SOURCE_DIR}/${ARG_DIRECTORY}
               APPEND PROPERTY COMPILE_OPTIONS ${options})
endfunction()

if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

rw_gcc_false_positives(DIRECTORY app CONFIGS RelWithDebInfo SOURCES
  app/files/run_marks.cpp)
if(RW_BUILD_TESTS)
  rw_gcc_false_positives(DIRECTORY tests CONFIGS Release RelWithDebInfo SOURCES
    tests/app/dialogs/message_box_test.cpp
    tests/app/editing/library_edits_test.cpp
    tests/app/symbols/library_search_test.cpp)
  rw_gcc_false_positives(DIRECTORY tests CONFIGS Release SOURCES
    tests/app/editing/find_text_test.cpp
    tests/app/input/pointer_input_test.cpp
    tests/engine/display/drawing_rendering_test.cpp
    tests/engine/display/symbol_geometry_test.cpp
    tests/engine/model/class_data_file_test.cpp
    tests/engine/model/project_access_test.cpp
    tests/engine/model/symbol_table_test.cpp
    tests/engine/model/texts_and_fonts_test.cpp
    tests/engine/model/wire_styles_test.cpp
    tests/platform/cad/document_test.cpp
    tests/platform/rw16se/library_calls_tests.cpp
    tests/platform/rw16se/sel_format_tests.cpp)
  rw_gcc_false_positives(DIRECTORY tests CONFIGS RelWithDebInfo SOURCES
    tests/engine/model/diagram_file_test.cpp)
endif()
