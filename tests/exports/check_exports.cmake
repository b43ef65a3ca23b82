# Compares a shared library's dynamic symbols with what it means to export:
# every function its interface header declares with MACRO, each behind the
# exception boundary (a rw_guard_<name> beside it), and the C++ namespaces in
# NAMESPACES; nothing else.
#   cmake -DLIBRARY=<.so> -DHEADER=<header> -DMACRO=<macro> -DNAMESPACES=<a,b>
#         -DNM=<nm> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportList.cmake)

# The last field of each line of nm's output (the symbol name), optionally
# only the lines matching KEEP; linear in the output (no list appends).
function(symbols_of out)
  cmake_parse_arguments(ARG "" "KEEP" "" ${ARGN})
  execute_process(COMMAND ${NM} ${ARG_UNPARSED_ARGUMENTS} ${LIBRARY} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARG_UNPARSED_ARGUMENTS} ${LIBRARY} failed")
  endif()
  if(ARG_KEEP)
    string(REGEX MATCHALL "[^\n]*${ARG_KEEP}[^\n]*\n" kept "${text}")
    string(JOIN "" text ${kept})
  endif()
  string(REGEX REPLACE "[^\n]* " "" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "\n" ";" symbols "${text}")
  set(${out} ${symbols} PARENT_SCOPE)
endfunction()

rw_read_export_names("${HEADER}" "${MACRO}" declared)
string(REPLACE "," ";" NAMESPACES "${NAMESPACES}")
rw_export_namespace_patterns(patterns ${NAMESPACES})
set(namespace_regex "^$") # matches no symbol
foreach(pattern IN LISTS patterns)
  string(REPLACE "*" "" prefix "${pattern}")
  string(APPEND namespace_regex "|^${prefix}")
endforeach()

symbols_of(exported -D --defined-only)
symbols_of(undefined -D --undefined-only)
symbols_of(all --defined-only KEEP " rw_(un)?guard")

set(faults)
foreach(symbol IN LISTS exported)
  if(NOT symbol IN_LIST declared AND NOT symbol MATCHES "${namespace_regex}")
    list(APPEND faults "exported but not declared: ${symbol}")
  endif()
endforeach()
foreach(name IN LISTS declared)
  if(NOT name IN_LIST exported)
    list(APPEND faults "declared but not exported: ${name}")
  elseif(NOT "rw_guard_${name}" IN_LIST all OR NOT "rw_unguarded_${name}" IN_LIST all)
    list(APPEND faults "not behind the exception boundary: ${name}")
  endif()
endforeach()
foreach(symbol IN LISTS undefined)
  if(symbol MATCHES "^rw_unguarded_")
    list(APPEND faults "declared but never defined: ${symbol}")
  endif()
endforeach()

list(LENGTH declared count)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: ${count} declared exports, namespaces ${NAMESPACES}: as meant")
