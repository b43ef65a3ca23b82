# rw_add_guarded_library(<target> OBJECTS <object library> HEADER <header>
#     MACRO <macro> [NAMESPACES <namespace>...] [FAILURES <header>]
#     [STATIC_COPY <static target>])
#
# Makes the shared library <target> from the object library so that
#  - no exception leaves an export: every function the header declares with
#    <macro> is renamed in the objects to rw_unguarded_<name> (objcopy), and
#    the export itself is a guard that calls it and answers the failure result
#    when it throws (shared/export_boundary.h; FAILURES may name a header
#    that says, per export, what it answers then);
#  - the library exports those functions and the named C++ namespaces only
#    (a version script), whatever the code linked into it makes visible.
# STATIC_COPY also makes the same guarded library as a static archive, for
# tests that reach the library's internals; they link it in place of the
# shared library, never beside it (its link dependencies are the caller's to
# add). The names are read from the header at build time, so an export added
# there is guarded and exported without touching the build. tests/exports
# checks the built library against the same header.
include(${CMAKE_CURRENT_LIST_DIR}/ExportList.cmake)
set(RW_EXPORT_BOUNDARY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/export_boundary_gen.cmake)

function(rw_add_guarded_library target)
  cmake_parse_arguments(ARG "" "OBJECTS;HEADER;MACRO;FAILURES;STATIC_COPY" "NAMESPACES" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_exports)
  set(header ${PROJECT_SOURCE_DIR}/${ARG_HEADER})
  string(REPLACE ";" "," namespaces "${ARG_NAMESPACES}")
  add_custom_command(
    OUTPUT ${dir}/exports.txt ${dir}/renames.txt ${dir}/exports.map ${dir}/boundary.cpp
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DINCLUDE=${ARG_HEADER} -DMACRO=${ARG_MACRO}
            -DNAMESPACES=${namespaces} -DFAILURES=${ARG_FAILURES} -DOUT=${dir}
            -P ${RW_EXPORT_BOUNDARY_SCRIPT}
    DEPENDS ${header} ${RW_EXPORT_BOUNDARY_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ExportList.cmake
    COMMENT "Reading the exports of ${target} from ${ARG_HEADER}"
    VERBATIM)

  # The implementation, its exports renamed so that only the guards carry the names.
  add_library(${target}_unguarded STATIC $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  set(guarded ${dir}/lib${target}_guarded.a)
  add_custom_command(
    OUTPUT ${guarded}
    COMMAND ${CMAKE_OBJCOPY} --redefine-syms=${dir}/renames.txt $<TARGET_FILE:${target}_unguarded> ${guarded}
    DEPENDS ${target}_unguarded ${dir}/renames.txt
    COMMENT "Renaming the exports of ${target} behind their guards"
    VERBATIM)
  add_custom_target(${target}_guarded DEPENDS ${guarded})

  add_library(${target} SHARED ${dir}/boundary.cpp)
  add_dependencies(${target} ${target}_guarded)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${guarded} -Wl,--no-whole-archive)
  target_link_options(${target} PRIVATE -Wl,--version-script=${dir}/exports.map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${guarded} ${dir}/exports.map)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_STATIC_COPY)
    add_library(${ARG_STATIC_COPY} STATIC ${dir}/boundary.cpp)
    add_dependencies(${ARG_STATIC_COPY} ${target}_guarded)
    target_include_directories(${ARG_STATIC_COPY} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_STATIC_COPY} PUBLIC ${guarded})
  endif()
  # For the export check (tests/exports).
  set_target_properties(${target} PROPERTIES RW_EXPORT_HEADER ${header} RW_EXPORT_MACRO ${ARG_MACRO}
                                             RW_EXPORT_NAMESPACES "${namespaces}")
endfunction()
