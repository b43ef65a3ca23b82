# Compares a shared library's dynamic symbols with what it means to export:
# every function its interface header declares with MACRO, each behind the
# exception boundary (a rw_guard_<name> beside it), and the C++ namespaces in
# NAMESPACES; nothing else.
#   cmake -DLIBRARY=<.so> -DHEADER=<header> -DMACRO=<macro> -DNAMESPACES=<a,b>
#         -DNM=<nm> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportList.cmake)

function(symbols_of out)
  execute_process(COMMAND ${NM} ${ARGN} ${LIBRARY} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARGN} ${LIBRARY} failed")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(symbols)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* " "" symbol "${line}")
    list(APPEND symbols ${symbol})
  endforeach()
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
symbols_of(all --defined-only)
list(FILTER all INCLUDE REGEX "^rw_(un)?guard")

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
