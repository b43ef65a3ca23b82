// Which files an export flushes to the disk: the target the user asked for,
// and not the result file the program reads once and deletes. The run is made
// in this process, whose fsync and fdatasync are counted here (the test
// binary's own definitions stand in front of the C library's, for Qt's and
// the shared writer's calls alike) by the name of the file flushed.

#include "exporter/export_job.h"
#include "tests/exporter/exporter_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex flushedMutex;
std::vector<std::string>& flushedFiles()
{
    static std::vector<std::string> files;
    return files;
}

void noteFlush(int fd)
{
    char name[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), name, sizeof name - 1);
    const std::lock_guard lock(flushedMutex);
    flushedFiles().push_back(length > 0 ? std::string(name, static_cast<size_t>(length)) : "?");
}

using FlushCall = int (*)(int);
FlushCall nextFlush(const char* name) { return reinterpret_cast<FlushCall>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" int fsync(int fd)
{
    static const FlushCall next = nextFlush("fsync");
    noteFlush(fd);
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    static const FlushCall next = nextFlush("fdatasync");
    noteFlush(fd);
    return next(fd);
}

namespace {

using namespace exporter;
using namespace exporter_test;

// The files flushed whose names begin with `prefix`.
int flushesOf(const QString& prefix)
{
    const std::string start = QFile::encodeName(prefix).toStdString();
    const std::lock_guard lock(flushedMutex);
    int count = 0;
    for (const std::string& flushed : flushedFiles()) count += flushed.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

std::string flushedNames()
{
    const std::lock_guard lock(flushedMutex);
    std::string names;
    for (const std::string& flushed : flushedFiles()) names += flushed + "; ";
    return names;
}

TEST(ExportFlushes, OnlyTheTargetIsFlushed)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("1.vdf"), result = dir.filePath("2.dat");
    ASSERT_TRUE(cad::saveDocument(pagedDocument(1, 2, {1}), project.toStdString()));
    const QString dxfTarget = dir.filePath("out.dxf");
    Arguments dxf = commonArguments(project, dxfTarget, result, 2);
    dxf.set("ExportVersion", "2000");
    const struct {
        const char* kind;
        QStringList arguments;
        QString target;
    } cases[] = {{"PDF", pdfArguments(project, dir.filePath("out.pdf"), result, 1, 2).list(), dir.filePath("out.pdf")},
                 {"DXF", dxf.list(), dxfTarget}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        {
            const std::lock_guard lock(flushedMutex);
            flushedFiles().clear();
        }
        ASSERT_EQ(runExport(c.arguments), kExitWritten);
        EXPECT_TRUE(QFile::exists(c.target));
        EXPECT_EQ(readText(result), "");
        // The target is written as a temporary file of its folder (unnamed
        // until it takes its place, where the system allows) and flushed
        // once; the result file, whatever its temporary name, never.
        EXPECT_EQ(flushesOf(dir.path() + "/"), 1) << flushedNames();
        EXPECT_EQ(flushesOf(result), 0) << flushedNames();
    }
}

} // namespace
