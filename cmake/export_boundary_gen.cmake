# Writes a library's export files from the declarations of its interface header
# (run by rw_add_guarded_library with cmake -P):
#   exports.txt   the declared names, one a line;
#   renames.txt   objcopy's renames: each name to rw_unguarded_<name>;
#   exports.map   the version script: the names and the deliberate namespaces;
#   boundary.cpp  one RW_EXPORT_GUARD per name (shared/export_boundary.h).
# Arguments: HEADER (full path), INCLUDE (as the sources include it), MACRO,
# NAMESPACES (;-list), FAILURES (optional include), OUT (folder).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ExportList.cmake)

string(REPLACE "," ";" NAMESPACES "${NAMESPACES}")
rw_read_export_names("${HEADER}" "${MACRO}" names)
if(NOT names)
  message(FATAL_ERROR "${HEADER} declares nothing with ${MACRO}")
endif()
rw_export_namespace_patterns(patterns ${NAMESPACES})

set(list_text "")
set(renames_text "")
set(map_text "{\n  global:\n")
set(guards_text "")
foreach(name IN LISTS names)
  string(APPEND list_text "${name}\n")
  string(APPEND renames_text "${name} rw_unguarded_${name}\n")
  string(APPEND map_text "    ${name};\n")
  string(APPEND guards_text "RW_EXPORT_GUARD(${name})\n")
endforeach()
foreach(pattern IN LISTS patterns)
  string(APPEND map_text "    ${pattern};\n")
endforeach()
string(APPEND map_text "  local:\n    *;\n};\n")

if(FAILURES)
  set(failure_text "#include \"${FAILURES}\"\n")
else()
  set(failure_text "namespace {\n// Every export of this library answers the default failure result.\nconstexpr rw::exportboundary::ExportFailure exportFailure(std::string_view) { return {}; }\n} // namespace\n")
endif()
set(cpp_text "// Generated from ${INCLUDE} by cmake/export_boundary_gen.cmake; do not edit.
// Every export declared there runs behind one guard (shared/export_boundary.h).

#include \"${INCLUDE}\"
#include \"shared/export_boundary.h\"

#include <string_view>

${failure_text}
${guards_text}")

# Files are replaced only when their content changes, so an unrelated edit of
# the header relinks nothing.
function(write_if_changed file content)
  file(WRITE "${file}.new" "${content}")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()
file(MAKE_DIRECTORY "${OUT}")
write_if_changed("${OUT}/exports.txt" "${list_text}")
write_if_changed("${OUT}/renames.txt" "${renames_text}")
write_if_changed("${OUT}/exports.map" "${map_text}")
write_if_changed("${OUT}/boundary.cpp" "${cpp_text}")
