#!/usr/bin/env python3
"""The file-path check itself, on small trees it writes: calls whose path
went through the conversion at the edge (or is a path already) pass, and a
program text handed to any kind of file-system call fails with its file and
line."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_file_paths.py")

PATHS_HEADER = """#pragma once
#include <filesystem>
#include <string>
std::string JoinPath(std::string_view folder, std::string_view name);
std::filesystem::path toFileSystemPath(std::string_view path);
QString toQtPath(std::string_view path);
QString toQt(std::string_view text);
struct Folders {
    std::string library;
    std::filesystem::path root;
};
"""


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run_checker(body, path="app/files/use.cpp"):
    """The check over a tree whose one source holds `body` (its line 3 is
    the body's first line)."""
    with tempfile.TemporaryDirectory() as root:
        write(root, "app/files/paths.h", PATHS_HEADER)
        write(root, path, '#include "app/files/paths.h"\n\n' + body)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class FilePaths(unittest.TestCase):
    def test_paths_through_the_edge_or_already_paths_pass(self):
        code, out = run_checker(
            "void f(const std::string& path, const std::filesystem::path& folder, const QString& shown,\n"
            "       const Folders& folders)\n"
            "{\n"
            '    std::FILE* file = std::fopen(toFileSystemPath(path).c_str(), "rb");\n'
            "    ::access(toFileSystemPath(JoinPath(path, \"x\")).c_str(), R_OK);\n"
            "    std::ifstream in(rw::fileSystemPath(path), std::ios::binary);\n"
            "    std::filesystem::exists(folder / toFileSystemPath(path));\n"
            "    std::filesystem::remove(folder, error);\n"
            "    QFile qt(toQtPath(path));\n"
            "    QFileInfo(shown).isDir();\n"
            "    const QString made = toQtPath(path);\n"
            "    QDir(made).mkpath(QStringLiteral(\"a\"));\n"
            '    QDir("/tmp").exists();\n'
            "    std::filesystem::is_directory(folders.root);\n"
            "    const auto where = toFileSystemPath(path);\n"
            "    ::open(where.c_str(), O_RDONLY);\n"
            "    access(kReadPlacement, n, rung); // a routine of the program's own\n"
            "}\n")
        self.assertEqual((code, out), (0, ""))

    def test_a_program_text_fails_on_every_kind_of_call_with_its_line(self):
        cases = [
            ("::access(path.c_str(), R_OK);", "::access"),
            ('std::fopen(path.c_str(), "rb");', "std::fopen"),
            ('fopen(path.c_str(), "rb");', "fopen"),
            ("std::ifstream in(path);", "ifstream"),
            ("std::ofstream(JoinPath(path, \"a\"));", "ofstream"),
            ("stream.open(path);", "stream.open"),
            ("std::filesystem::exists(path);", "exists"),
            ("fs::remove(folder / path, error);", "fs::remove"),
            ("std::filesystem::path(path);", "filesystem::path"),
            ("std::rename(toFileSystemPath(path).c_str(), path.c_str());", "std::rename"),
            ("QFile file(toQt(path));", "QFile"),
            ("QFileInfo(QString::fromStdString(path)).exists();", "QFileInfo"),
            ("QDir::mkpath(toQt(folders.library));", "QDir::mkpath"),
            ("std::filesystem::is_regular_file(folders.library);", "folders.library"),
        ]
        for call, what in cases:
            with self.subTest(what):
                code, out = run_checker(
                    "void f(const std::string& path, const std::filesystem::path& folder, const Folders& folders,\n"
                    "       std::fstream& stream)\n"
                    "{\n"
                    f"    {call}\n"
                    "}\n")
                self.assertEqual(code, 1, out)
                self.assertIn("app/files/use.cpp:6: a program text reaches the file system", out)
                self.assertEqual(out.count("\n"), 1, out)

    def test_a_path_made_from_a_program_text_fails_where_it_is_used(self):
        for made in ("const QString shown = toQt(path);", "std::filesystem::path shown = JoinPath(path, \"a\");",
                     "const auto shown = JoinPath(path, \"a\");"):
            with self.subTest(made):
                code, out = run_checker(
                    "void f(const std::string& path)\n"
                    "{\n"
                    f"    {made}\n"
                    "    QFileInfo info(shown);\n"
                    "}\n")
                self.assertEqual(code, 1, out)
                self.assertIn("app/files/use.cpp:6:", out)

    def test_the_engine_platform_exporter_and_helpers_are_checked(self):
        for path in ("engine/model/files.cpp", "platform/cad/files.cpp", "exporter/files.cpp",
                     "data/help/tool.cpp", "shared/files.cpp"):
            with self.subTest(path):
                code, out = run_checker('void f(const std::string& name) { std::fopen(name.c_str(), "wb"); }\n',
                                        path)
                self.assertEqual(code, 1, out)
                self.assertIn(path + ":3:", out)

    def test_the_writer_room_calls_the_file_system_through_its_door_alone(self):
        body = "void f(const std::filesystem::path& path) { calls::unlink(path.c_str()); }\n"
        self.assertEqual(run_checker(body, "shared/writer/files.cpp"), (0, ""))
        self.assertEqual(run_checker(body.replace("calls::", "::"), "shared/writer/file_calls.cpp"), (0, ""))
        for bypass in ("::unlink(path.c_str());", "::fsync(fd);", "::fcntl(fd, F_OFD_SETLK, &range);"):
            with self.subTest(bypass):
                code, out = run_checker(
                    "void f(const std::filesystem::path& path, int fd)\n{\n    " + bypass + "\n}\n",
                    "shared/writer/files.cpp")
                self.assertEqual(code, 1, out)
                self.assertIn("shared/writer/files.cpp:5: the writer calls the file system round", out)
        self.assertEqual(run_checker(body.replace("calls::", "::"), "shared/files.cpp"), (0, ""))

    def test_a_program_text_through_the_writer_door_fails(self):
        code, out = run_checker('void f(const std::string& name) { calls::open(name.c_str(), O_RDONLY); }\n',
                                "shared/writer/files.cpp")
        self.assertEqual(code, 1, out)
        self.assertIn("a program text reaches the file system", out)

    def test_a_marked_exemption_on_the_line_or_above_passes_and_nowhere_else(self):
        code, out = run_checker(
            "void f(const char* given)\n"
            "{\n"
            "    // not a program text: the command line's own bytes\n"
            "    std::ifstream in(given);\n"
            "    std::ifstream again(given); // not a program text: the same\n"
            "\n"
            "    std::ifstream third(given);\n"
            "}\n")
        self.assertEqual(code, 1)
        self.assertIn("app/files/use.cpp:9:", out)
        self.assertEqual(out.count("\n"), 1, out)

    def test_comments_and_literals_are_no_calls(self):
        code, out = run_checker(
            "void f(const std::string& path)\n"
            "{\n"
            '    // std::fopen(path.c_str(), "rb");\n'
            '    /* QFile file(toQt(path)); */\n'
            '    log("std::ifstream in(path);");\n'
            "}\n")
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
