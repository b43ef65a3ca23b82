#!/usr/bin/env python3
"""check_unity_refs.py BUILD_DIR: every unity source of the tree (a batch of
.cpp files compiled as one) is parsed with libclang, and each reference from
one .cpp file of the batch to a declaration in another .cpp file of it is
listed: a file-by-file build could not see that declaration, so the batch
changed what the name means (a helper, a constant or an overload of the same
name in another file's anonymous namespace). Exits 1 when there is one, 0
when there is none, 77 (skipped) without libclang's Python binding."""
import concurrent.futures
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


def borrowed_references(entry):
    """(file, line, name, declaring file, line) of each reference one .cpp
    file of the batch makes to a declaration in another."""
    ci.Config.loaded or ci.Config.set_library_file(LIBCLANG)
    unit = entry['file']
    try:
        tu = ci.Index.create().parse(unit, args=parse_arguments(entry['command']))
    except ci.TranslationUnitLoadError:
        # libclang gives no unit at all, e.g. when the batch's precompiled
        # header is not built yet.
        return unit, ['libclang made no unit of it (is the tree built?)'], []
    errors = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    found = set()

    def walk(cursor, home):
        for child in cursor.get_children():
            where = child.location.file
            if where is not None and where.name != home:
                continue
            target = child.referenced
            if target is not None:
                target = target.canonical  # a function's first declaration: its header, if it has one
            if (child.kind != ci.CursorKind.NAMESPACE_REF and child.spelling and target is not None
                    and target.kind not in SAME_IN_EVERY_FILE and target.location.file):
                declared_in = target.location.file.name
                if declared_in.endswith('.cpp') and declared_in not in (home, unit):
                    found.add((home, child.location.line, child.spelling, declared_in, target.location.line))
            walk(child, home)

    for top in tu.cursor.get_children():
        where = top.location.file
        if where is not None and where.name.endswith('.cpp') and where.name != unit:
            walk(top, where.name)
    return unit, errors, sorted(found)


def main():
    build = os.path.abspath(sys.argv[1])
    with open(os.path.join(build, 'compile_commands.json')) as f:
        units = [e for e in json.load(f) if '/Unity/' in e['file']]
    if not units:
        print('no unity sources in', build)
        return 0
    jobs = int(os.environ.get('RW_CHECK_JOBS', '2'))
    failed = False
    with concurrent.futures.ProcessPoolExecutor(jobs) as pool:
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
