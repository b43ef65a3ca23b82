# rw_read_export_names(<header> <macro> <out var>): the names of the functions
# the header declares with <macro> (e.g. RW16_API), in header order. The build
# derives each library's exported names, its export boundary and the export
# check of the tests from these declarations alone.
function(rw_read_export_names header macro out)
  file(READ "${header}" text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")          # comments
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")           # preprocessor lines, the macro's own definition
  string(REGEX MATCHALL "${macro}[ \t\r\n][^;{(]*\\(" declarations "${text}")
  set(names)
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "[ \t\r\n]*\\($" "" declaration "${declaration}")
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*$" name "${declaration}")
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# rw_export_namespace_patterns(<out var> <namespace>...): the mangled-name
# prefixes of a namespace's functions and variables (member functions with
# their cv- and ref-qualifiers), vtables and type information, as glob
# patterns (a library exports these namespaces whole).
function(rw_export_namespace_patterns out)
  set(patterns)
  foreach(ns IN LISTS ARGN)
    string(LENGTH "${ns}" length)
    foreach(prefix _ZN _ZNK _ZNV _ZNVK _ZNR _ZNO _ZNKR _ZNKO _ZTVN _ZTIN _ZTSN)
      list(APPEND patterns "${prefix}${length}${ns}*")
    endforeach()
  endforeach()
  set(${out} ${patterns} PARENT_SCOPE)
endfunction()
