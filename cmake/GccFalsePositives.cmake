# g++ before 13, once its optimiser inlines libstdc++'s own string and vector
# copies, reports copies that overlap (-Wrestrict), write or read past their
# end (-Wstringop-overflow, -Wstringop-overread) or index out of bounds
# (-Warray-bounds) where none can: a length it cannot bound is taken as any
# size_t (`"text" + std::to_string(n)`, a string inserted at the front), a
# moved short string as longer than its local buffer, a store through a
# pointer on the path where it would be null as a write into nothing. These
# are its known false positives, gone in 13. A build of the whole tree with
# the four on (Release and RelWithDebInfo; MinSizeRel not tried) finds them in
# the sources below, in the build types named, and nowhere else. g++ reports a
# copy once, under the first of the four that is on (turn one off and the
# same copy shows under the next), so the four go off together, for those
# sources in those build types alone; the rest of the code keeps them (the
# sources that include tests/engine/model/class_data_fixture.h draw them from
# its inline code). bench/large_diagram.h, whose inline code draws them in
# every benchmark, turns them off around those lines instead. CMake compiles
# a listed source outside the unity batches, in every build type. Inlining
# differs between a source compiled alone and the same source in its batch,
# and so do the copies g++ reports: project_access_test, wire_styles_test and
# sel_format_tests draw them in their batches only, and a source may draw them
# alone only.
# After a change to this list, build both types again with the four on.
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

rw_gcc_false_positives(DIRECTORY app CONFIGS Release RelWithDebInfo SOURCES
  app/circuit/hover_texts.cpp
  app/display/diagram_window_widgets.cpp
  app/symbols/editor/symbol_editor_reading.cpp
  app/text/search_words.cpp)
rw_gcc_false_positives(DIRECTORY app CONFIGS Release SOURCES
  app/circuit/assignment_dialog_rules.cpp
  app/circuit/script_commands.cpp
  app/circuit/script_playback.cpp
  app/documents/apply_labels_rules.cpp
  app/documents/wire_labels_document.cpp
  app/documents/wire_number_rules.cpp
  app/documents/wizard_document_page.cpp
  app/documents/wizard_label_page.cpp
  app/editing/find_text.cpp
  app/editing/library_edits.cpp
  app/files/export_file_name.cpp
  app/files/program_logs.cpp
  app/mainwindow/window_views.cpp
  app/options/file_browser_panes.cpp
  app/printing/diagram_report_texts.cpp
  app/printing/export_page_layout.cpp
  app/printing/print_preview_window_rules.cpp
  app/printing/vector_symbols.cpp
  app/project/recent_files.cpp
  app/symbols/editor/property_page_rules.cpp
  app/symbols/library_commands.cpp
  app/symbols/library_grid.cpp
  app/symbols/library_search.cpp
  app/symbols/library_tool_tip.cpp)
rw_gcc_false_positives(DIRECTORY app CONFIGS RelWithDebInfo SOURCES
  app/circuit/action_link_data.cpp
  app/documents/document_rules.cpp
  app/documents/docx_format.cpp
  app/files/run_marks.cpp
  app/printing/export_window_rules.cpp
  app/project/diagram_loading.cpp
  app/project/password_prompt.cpp
  app/startup/startup_services.cpp)
rw_gcc_false_positives(DIRECTORY engine CONFIGS Release SOURCES
  engine/simulation/log_texts.cpp
  engine/simulation/rung_numbers.cpp
  engine/simulation/troubleshooting_log.cpp)
rw_gcc_false_positives(DIRECTORY platform/profile CONFIGS Release SOURCES
  platform/profile/profile.cpp)
rw_gcc_false_positives(DIRECTORY platform/cad CONFIGS Release SOURCES
  platform/cad/document_file.cpp)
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
