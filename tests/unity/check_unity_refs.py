#!/usr/bin/env python3
"""check_unity_refs.py BUILD_DIR: every unity source of the tree (a batch of
.cpp files compiled as one) is parsed with libclang, and each reference from
one .cpp file of the batch to a declaration in another .cpp file of it is
listed: a file-by-file build could not see that declaration, so the batch
changed what the name means (a helper, a constant or an overload of the same
name in another file's anonymous namespace). Exits 1 when there is one, 0
when there is none, 77 (skipped) without libclang's Python binding."""
import concurrent.futures
import ctypes
import json
import os
import shlex
import sys

sys.path.append('/usr/lib/python3/dist-packages')
try:
    import clang.cindex as ci
except ImportError:
    print('libclang\'s Python binding (python3-clang) is not installed')
    sys.exit(77)

LIBCLANG = '/usr/lib/x86_64-linux-gnu/libclang-14.so.1'
# Aliases two files may both declare: a second one naming something else does
# not compile, so one file's alias standing for the other's is the same.
SAME_IN_EVERY_FILE = (ci.CursorKind.TYPE_ALIAS_DECL, ci.CursorKind.TYPEDEF_DECL, ci.CursorKind.NAMESPACE_ALIAS)


def parse_arguments(command):
    """The compile command's arguments for a parse only (no output file)."""
    args, out, skip = shlex.split(command)[1:], [], 0
    for a in args:
        if skip:
            skip -= 1
        elif a in ('-o', '-c', '-MF', '-MT'):
            skip = 1
        elif a != '-MD':
            out.append(a)
    return out + ['-fsyntax-only']


# libclang's calls the walk makes once a cursor, bound without the Python
# binding's checks (each of its cursor results costs two more calls): the walk
# visits every cursor of a batch's files, and those calls were most of its time.
_raw = None
_VISIT = ctypes.CFUNCTYPE(ctypes.c_int, ci.Cursor, ci.Cursor, ctypes.py_object)
_CONTINUE, _RECURSE = 1, 2
_TRANSLATION_UNIT = ci.CursorKind.TRANSLATION_UNIT.value
_NAMESPACE_REF = ci.CursorKind.NAMESPACE_REF.value
_SAME_IN_EVERY_FILE = {kind.value for kind in SAME_IN_EVERY_FILE}


def raw_library():
    global _raw
    if _raw is None:
        ci.Config.loaded or ci.Config.set_library_file(LIBCLANG)
        _raw = ctypes.CDLL(LIBCLANG)
        for name in ('clang_getCursorReferenced', 'clang_getCanonicalCursor'):
            getattr(_raw, name).argtypes, getattr(_raw, name).restype = [ci.Cursor], ci.Cursor
        _raw.clang_Cursor_isNull.argtypes, _raw.clang_Cursor_isNull.restype = [ci.Cursor], ctypes.c_int
    return _raw


def file_of(cursor, tu):
    cursor._tu = tu
    where = cursor.location.file
    return where.name if where is not None else None


def borrowed_references(entry):
    """(file, line, name, declaring file, line) of each reference one .cpp
    file of the batch makes to a declaration in another."""
    raw = raw_library()
    unit = entry['file']
    try:
        # An incomplete unit: the template instantiations clang makes at its
        # end are left out (a quarter of a test batch's parse). They add no
        # cursor to walk: what a name in the files means is settled where it
        # is written.
        tu = ci.Index.create().parse(unit, args=parse_arguments(entry['command']),
                                     options=ci.TranslationUnit.PARSE_INCOMPLETE)
    except ci.TranslationUnitLoadError:
        # libclang gives no unit at all, e.g. when the batch's precompiled
        # header is not built yet.
        return unit, ['libclang made no unit of it (is the tree built?)'], []
    errors = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    found = set()
    declared_in_other_file = {}  # a declaration's first declaration: the .cpp file of the batch it is in, or None
    home = [None]  # the .cpp file of the top-level declaration being walked

    def visit(cursor, parent, _):
        if parent._kind_id == _TRANSLATION_UNIT:
            where = file_of(cursor, tu)
            if where is None or not where.endswith('.cpp') or where == unit:
                return _CONTINUE  # a header's, the precompiled header's
            home[0] = where
        if cursor._kind_id == _NAMESPACE_REF:
            return _RECURSE
        target = raw.clang_getCursorReferenced(cursor)
        if raw.clang_Cursor_isNull(target):
            return _RECURSE
        target = raw.clang_getCanonicalCursor(target)  # a function's first declaration: its header, if it has one
        key = (target._kind_id, target.data[0], target.data[1])
        if key not in declared_in_other_file:
            declared_in = None if target._kind_id in _SAME_IN_EVERY_FILE else file_of(target, tu)
            ok = declared_in is not None and declared_in.endswith('.cpp') and declared_in != unit
            declared_in_other_file[key] = declared_in if ok else None
        declared_in = declared_in_other_file[key]
        if declared_in is not None and declared_in != home[0]:
            where = file_of(cursor, tu) or home[0]
            if where != declared_in and cursor.spelling:
                target._tu = tu
                found.add((where, cursor.location.line, cursor.spelling, declared_in, target.location.line))
        return _RECURSE

    ci.conf.lib.clang_visitChildren(tu.cursor, _VISIT(visit), None)
    return unit, errors, sorted(found)


def main():
    build = os.path.abspath(sys.argv[1])
    with open(os.path.join(build, 'compile_commands.json')) as f:
        units = [e for e in json.load(f) if '/Unity/' in e['file']]
    if not units:
        print('no unity sources in', build)
        return 0
    # One worker a core this process may use, each at a lower priority: the
    # check runs beside the test shards and takes the time they leave idle
    # (a shard waiting for a program it started, an X server, a child test).
    jobs = int(os.environ.get('RW_CHECK_JOBS', '0')) or len(os.sched_getaffinity(0))
    failed = False
    with concurrent.futures.ProcessPoolExecutor(jobs, initializer=os.nice, initargs=(10,)) as pool:
        for unit, errors, found in pool.map(borrowed_references, units):
            for e in errors[:5]:
                print(f'{os.path.relpath(unit, build)}: does not parse: {e}')
                failed = True
            for home, line, name, declared_in, declared_line in found:
                print(f'{home}:{line}: "{name}" is declared in another file of its batch, {declared_in}:{declared_line}')
                failed = True
    print(f'{len(units)} unity sources checked')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
