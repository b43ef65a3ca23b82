#pragma once
// One run of the exporter, from its arguments to its exit code.
//
// The result file (ReturnResultsFilePath) answers the program: empty when
// the target was written, else the reason in double quotes (a quote inside
// becomes an apostrophe), one line. The reason also goes to stderr as one
// line, unless ShowErrors is False. Exit code 0 when written, 2 for bad
// arguments, 1 for a failed export (a document that cannot be read, pages
// that do not match the grid, no page marked, a target that cannot be
// written). A failed run leaves no target and no picture.

#include <QStringList>

namespace exporter {

inline constexpr int kExitWritten = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadArguments = 2;

// Needs the Qt GUI application (fonts, pictures). ShowParams True prints the
// items to stdout, one "key=value" a line.
int runExport(const QStringList& arguments);

} // namespace exporter
