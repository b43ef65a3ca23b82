#!/usr/bin/env python3
"""Every file-system call takes its path through the one conversion at the edge.

The program's texts (std::string, std::string_view, char*) are in the
program's code page; the file system and Qt want their own names. So a path
reaches a file-system call only through the conversion at the edge:
toFileSystemPath / toQtPath (app/files/paths.h), rw::fileSystemPath
(shared/file_names.h, the engine's, the exporter's and the platform's), or as
a value that already is a file-system or Qt path (std::filesystem::path,
QString, QFileInfo, QDir, ...), made by one of those.

The calls looked at: the C and POSIX file calls (open, fopen, access, stat,
...: the name qualified with "::" or "std::", or unqualified on a C string),
the file streams, std::filesystem's functions and its path made from a text,
and Qt's QFile, QFileInfo, QDir, QSaveFile, QLockFile, QDirIterator,
QImageReader and QImageWriter. An argument of such a call fails when it is a
program text: a variable, member or function result of a text type, a text
literal joined to one, a C string of one, or a Qt text made from one by
anything but toQtPath (toQt, QString::fromStdString, ...).

A call whose path is not a program text although it looks like one (a name
that came from the file system or from Qt unchanged) carries the comment
"not a program text: <why>" on its line or the line above.

The judgement is by reading the source, not compiling it: a name's type is
its nearest declaration in the file (or its header), else the one type every
header of the tree gives that name; an argument of no known type passes.

Usage: check_file_paths.py SOURCE_ROOT
Prints every call on a program text and exits 1, or exits 0.
"""
import functools
import os
import re
import sys

FOLDERS = ("app", "engine", "exporter", "platform", "shared", "data")
EXEMPTION = "not a program text"

# The conversions at the edge: an argument that goes through one is a path.
EDGE = re.compile(r"\b(?:toFileSystemPath|fileSystemPath|toQtPath|encodeName)\s*\(")
# Qt texts made from a program text without the edge.
QT_FROM_TEXT = re.compile(r"\b(?:toQt|QString::fromStdString|QString::fromLatin1|"
                          r"QString::fromUtf8|QLatin1String|QString::fromStdU16String)\s*\(")

C_CALLS = ("open|open64|openat|creat|access|faccessat|stat|lstat|stat64|fstatat|fopen|freopen|opendir|mkdir|"
           "rmdir|unlink|remove|rename|truncate|chmod|chown|realpath|utime|utimes|link|symlink|readlink|"
           "mkfifo|chdir")
# "::open(" or "std::fopen(": always a call of the C library.
QUALIFIED_C_CALL = re.compile(r"(?<![\w:])(?:std|calls|file_calls)?::(?:" + C_CALLS + r")\s*\(")
# The writer's room reaches the file system only through its one door
# (shared/writer/file_calls.h), so a test's gate sees every call it makes.
WRITER_ROOM = "shared/writer/"
WRITER_DOOR = "shared/writer/file_calls.cpp"
WRITER_CALLS = (C_CALLS + "|close|read|pread|write|pwrite|fallocate|fsync|fdatasync|syncfs|ftruncate|fstat|statx|"
                "statfs|renameat2|flock|fcntl|futimens|fchmod|fchown|getxattr|listxattr|fsetxattr|fremovexattr")
WRITER_BYPASS = re.compile(r"(?<![\w:])(?:std)?::(?:" + WRITER_CALLS + r")\s*\(")
# "fopen(" and the like unqualified, neither a member nor a declaration.
BARE_C_CALL = re.compile(r"(?<![\w:.>])(?:" + C_CALLS + r")\s*\(")
FS_FUNCTIONS = ("exists|is_regular_file|is_directory|is_symlink|is_empty|is_fifo|is_other|file_size|"
                "last_write_time|remove|remove_all|rename|copy|copy_file|copy_symlink|create_directory|"
                "create_directories|create_symlink|create_hard_link|status|symlink_status|directory_iterator|"
                "recursive_directory_iterator|canonical|weakly_canonical|absolute|permissions|resize_file|space|"
                "equivalent|hard_link_count|read_symlink|current_path|path|u8path")
FS_CALL = re.compile(r"\b(?:std::filesystem|std::experimental::filesystem|fs|filesystem)::(?:" + FS_FUNCTIONS +
                     r")\s*[({]")
STREAM = r"(?:std::)?(?:basic_)?[io]?fstream"
# A stream made with a path: "std::ifstream in(path" or "std::ofstream(path".
STREAM_MADE = re.compile(STREAM + r"\s*(?:<[^>]*>)?\s*(?:\w+\s*)?[({]")
QT_FILE_CLASSES = "QFile|QFileInfo|QDir|QSaveFile|QLockFile|QDirIterator|QImageReader|QImageWriter|QTemporaryFile"
# "QFile file(path", "QFileInfo(path", "QDir::mkpath(" ... (QDir::cleanPath and the like only reshape a text).
QT_MADE = re.compile(r"\b(?:" + QT_FILE_CLASSES + r")\s*(?:\w+\s*)?[({]")
QT_STATIC = re.compile(r"\b(?:QFile|QDir|QFileInfo)::(?:exists|remove|rename|copy|link|resize|permissions|"
                       r"setPermissions|moveToTrash|symLinkTarget|mkpath|rmpath|mkdir|rmdir|setCurrent)\s*\(")
# A member call on a stream or a Qt file object: "file.open(path", "info.setFile(path".
# The calls that take two paths.
TWO_PATHS = re.compile(r"\b(?:rename|copy|copy_file|copy_symlink|create_symlink|create_hard_link|equivalent|link|"
                       r"symlink)\s*\($")
MEMBER_CALL = re.compile(r"(\w+)\s*(?:\.|->)\s*(open|setFileName|setFile|setPath|cd|exists|remove|rename|mkpath|"
                         r"mkdir|rmdir|rmpath)\s*\(")

TEXT_TYPES = re.compile(r"^(?:const\s+)?(?:std::)?(?:string|string_view|basic_string<char>)\b|^(?:const\s+)?char\s*\*")
PATH_TYPES = re.compile(r"^(?:const\s+)?(?:std::filesystem::path|fs::path|std::filesystem::directory_entry|"
                        r"QString|QFileInfo|QDir|QByteArray|QUrl|QStringView|QLatin1String)\b")
DECLARATION = r"(?P<type>(?:const\s+)?(?:[\w:]+(?:<[^<>;()]*>)?)(?:\s*const)?\s*[&*]{0,2})\s*\b{name}\s*(?:[=;,)({{\[]|:\s)"
KEYWORDS = {"return", "if", "while", "for", "switch", "case", "else", "sizeof", "new", "delete", "throw", "co_return",
            "using", "typedef", "goto", "do"}


def sources(root):
    for layer in FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(folder, name)


def code_of(text):
    """The text with comments and the contents of string and character
    literals blanked (newlines kept, so offsets keep their lines); a text
    literal keeps its quotes."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            delim_end = text.find("(", i + 2)
            closing = ")" + text[i + 2:delim_end] + '"'
            end = text.find(closing, delim_end)
            end = n if end < 0 else end + len(closing)
            out.append('"' + "".join(ch if ch == "\n" else " " for ch in text[i + 1:end - 1]) + '"')
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments_at(code, start):
    """The arguments of the call whose "(" or "{" is at `start`, split at
    top-level commas, each with its offset."""
    close = {"(": ")", "{": "}"}[code[start]]
    depth, args, begin = 0, [], start + 1
    for i in range(start, len(code)):
        ch = code[i]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                if ch == close:
                    args.append((code[begin:i], begin))
                return [(a.strip(), at) for a, at in args if a.strip()]
        elif ch == "," and depth == 1:
            args.append((code[begin:i], begin))
            begin = i + 1
        elif ch == ";" and depth <= 1:
            return []
    return []


def split_top(expr, operators):
    """`expr` cut at its top-level binary operators (one character each)."""
    parts, depth, begin = [], 0, 0
    for i, ch in enumerate(expr):
        if ch in "([{<" and not (ch == "<" and expr[i:i + 2] == "<<"):
            depth += 1 if ch != "<" else 0
        elif ch in ")]}":
            depth -= 1
        elif ch in operators and depth == 0 and i > 0:
            parts.append(expr[begin:i])
            begin = i + 1
    parts.append(expr[begin:])
    return [p.strip() for p in parts if p.strip()]


@functools.lru_cache(maxsize=None)
def declaration_of(name):
    return re.compile(DECLARATION.replace("{name}", re.escape(name)))


class Types:
    """What the tree declares: each header's names with their types, and the
    functions' result types."""

    def __init__(self, root):
        self.members, self.functions = {}, {}
        for path in sources(root):
            if not path.endswith(".h"):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                code = code_of(f.read())
            for m in re.finditer(r"^\s*(?:static\s+|inline\s+|constexpr\s+|mutable\s+|extern\s+)*"
                                 r"((?:const\s+)?[\w:]+(?:<[^;()]*?>)?\s*[&*]?)\s+(\w+)\s*(\(|=|;|\{|\[)",
                                 code, re.M):
                kind = type_kind(m.group(1))
                if kind is None or m.group(1).strip() in KEYWORDS:
                    continue
                table = self.functions if m.group(3) == "(" else self.members
                table.setdefault(m.group(2), set()).add(kind)

    def lookup(self, table, name):
        kinds = table.get(name, set())
        return next(iter(kinds)) if len(kinds) == 1 else None


def type_kind(declared):
    declared = declared.strip()
    if TEXT_TYPES.match(declared):
        return "text"
    if PATH_TYPES.match(declared):
        return "path"
    return None


class Source:
    def __init__(self, path, root, types):
        self.path, self.rel, self.types = path, os.path.relpath(path, root), types
        with open(path, encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        self.code = code_of(self.text)
        self.lines = self.text.split("\n")
        pair = os.path.splitext(path)[0] + (".h" if path.endswith(".cpp") else ".cpp")
        self.pair_code = ""
        if os.path.isfile(pair):
            with open(pair, encoding="utf-8", errors="replace") as f:
                self.pair_code = code_of(f.read())

    def line_of(self, offset):
        return self.code.count("\n", 0, offset) + 1

    def exempt(self, line):
        return any(EXEMPTION in self.lines[n - 1] for n in (line, line - 1) if 0 < n <= len(self.lines))

    def declared_kind(self, name, offset, depth):
        """The kind of `name` by its nearest declaration before `offset`,
        else in the file or its pair, else the tree's one type for it."""
        pattern = declaration_of(name)
        found = [m for m in pattern.finditer(self.code) if m.group("type").split()[-1] not in KEYWORDS]
        before = [m for m in found if m.start() < offset]
        if found:
            return self.kind_of_declaration((before or found)[-1 if before else 0], self.code, depth)
        for m in pattern.finditer(self.pair_code):
            if m.group("type").split()[-1] not in KEYWORDS:
                return self.kind_of_declaration(m, self.pair_code, depth)
        return self.types.lookup(self.types.members, name)

    def kind_of_declaration(self, match, code, depth):
        """A declaration's kind: its type's, but a path made from a program
        text (`QString p = toQt(text)`, `fs::path p(text)`) is a text, and
        `auto` takes its value's kind."""
        declared = type_kind(match.group("type"))
        if depth >= 3 or not (declared == "path" or re.match(r"^(?:const\s+)?auto\b", match.group("type").strip())):
            return declared
        start = match.end() - 1
        if code[start] == "=":
            value = code[start + 1:code.find(";", start) if ";" in code[start:] else len(code)]
        elif code[start] in "({":
            value = ",".join(arg for arg, _ in arguments_at(code, start)[:1])
        else:
            return declared
        valued = self.kind(value.strip(), match.start(), depth + 1)
        return valued if valued == "text" or declared is None else declared

    def kind(self, expr, offset, depth=0):
        """"text", "path" or None (unknown) for an expression."""
        expr = expr.strip()
        while expr.startswith("(") and expr.endswith(")") and arguments_at(expr, 0) == [(expr[1:-1].strip(), 1)]:
            expr = expr[1:-1].strip()
        expr = re.sub(r"^std::move\s*\((.*)\)$", r"\1", expr, flags=re.S)
        if EDGE.search(expr):
            return "path"
        if QT_FROM_TEXT.search(expr):
            return "text"
        for operator in ("/", "+"):
            parts = split_top(expr, operator)
            if len(parts) > 1:
                kinds = [self.kind(p, offset, depth) for p in parts]
                if "text" in kinds:
                    return "text"
                if "path" in kinds:
                    return "path"
                return None
        if expr.startswith('"'):
            return None  # a literal alone is the same in every code page the program meets
        if c_string := re.match(r"^(.*?)\s*(?:\.|->)\s*(?:c_str|data)\s*\(\s*\)$", expr, re.S):
            return self.kind(c_string.group(1), offset, depth)
        m = re.match(r"^((?:[\w:]+\s*(?:\(\s*\))?\s*(?:\.|->)\s*)*)([\w:]+)\s*(\(.*\))?$", expr, re.S)
        if not m:
            return None
        name, call = m.group(2), m.group(3)
        short = name.split("::")[-1]
        if call is not None:
            if short in ("string", "string_view"):
                return "text"
            return self.types.lookup(self.types.functions, short)
        return self.declared_kind(short, offset, depth)


def path_arguments(code, match):
    """The arguments of the call `match` ends on that name files: the first,
    and the second of a call that takes two paths."""
    args = arguments_at(code, match.end() - 1)
    return args[:2] if TWO_PATHS.search(match.group(0)) else args[:1]


def calls(source):
    """Every file-system call of the source: (its path arguments, where)."""
    code = source.code
    for pattern in (QUALIFIED_C_CALL, FS_CALL, STREAM_MADE, QT_MADE, QT_STATIC):
        for m in pattern.finditer(code):
            yield path_arguments(code, m), m.start()
    for m in BARE_C_CALL.finditer(code):
        args = path_arguments(code, m)
        # A routine of the program's own with such a name takes no C string.
        if args and re.search(r"(?:\.|->)\s*(?:c_str|data)\s*\(\s*\)$", args[0][0]):
            yield args, m.start()
    for m in MEMBER_CALL.finditer(code):
        if file_object(source, m.group(1), m.start()):
            yield path_arguments(code, m), m.start()


def file_object(source, name, offset):
    """Whether `name` is declared a stream or a Qt file object."""
    pattern = re.compile(r"\b(?:" + STREAM + r"|" + QT_FILE_CLASSES + r")\s*(?:<[^>]*>)?\s*[&*]?\s*" +
                         re.escape(name) + r"\b")
    return any(m.start() < offset for m in pattern.finditer(source.code)) or bool(pattern.search(source.pair_code))


def writer_bypasses(source):
    """Each call of the writer's room that goes round its door."""
    if not source.rel.startswith(WRITER_ROOM) or source.rel == WRITER_DOOR:
        return []
    return [f"{source.rel}:{source.line_of(m.start())}: the writer calls the file system round "
            f"shared/writer/file_calls.h: {' '.join(source.lines[source.line_of(m.start()) - 1].split())}"
            for m in WRITER_BYPASS.finditer(source.code)]


def check(root):
    types = Types(root)
    faults = []
    for path in sources(root):
        source = Source(path, root, types)
        faults.extend(writer_bypasses(source))
        if source.rel == WRITER_DOOR:
            continue  # it hands on the names its callers give, which are checked at their calls
        seen = set()
        for args, at in calls(source):
            line = source.line_of(at)
            if (line, at) in seen or source.exempt(line):
                continue
            seen.add((line, at))
            for arg, arg_at in args:
                if source.kind(arg, at) == "text":
                    call = " ".join(source.lines[line - 1].split())
                    faults.append(f"{source.rel}:{line}: a program text reaches the file system without the "
                                  f"conversion at the edge ({' '.join(arg.split())}): {call}")
                    break
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
