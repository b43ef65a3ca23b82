// Common main() of the test binaries: Qt needs an application object before
// any text is drawn, and tests run headless unless told otherwise.
//
// RW_TEST_SHARD=i/n (CTest sets it) runs the i-th of n shards of whole test
// suites, dealt in turn (suite k to shard k mod n), so the slow suites a
// folder holds side by side (those that start the program on an X server)
// spread over every shard instead of making one shard the longest; a shard
// runs its tests in the order the whole binary runs them. The variable is
// taken out of the environment, so a test that starts its own binary for
// one test runs that test.
//
// TEST_TMPDIR (CTest sets one per shard) is GoogleTest's TempDir(); it is
// made here when missing.
//
// RW_TEST_LEFTOVERS=1 (bench/shuffle_tests.sh sets it) prints, after each
// test, what it left behind for the next one: a window shown, a popup or
// modal window open, a mouse button held, an override cursor, a file in the
// current folder.

#include "shared/detached_work.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

// What a test leaves for the next: the visible windows (by class and name),
// the files of the current folder and the application's pointer state.
std::set<std::string> leftoverState()
{
    std::set<std::string> state;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            state.insert(std::string("window ") + widget->metaObject()->className() + " \"" +
                         widget->objectName().toStdString() + "\"");
    if (QApplication::activePopupWidget()) state.insert("a popup open");
    if (QApplication::activeModalWidget()) state.insert("a modal window open");
    if (QGuiApplication::mouseButtons() != Qt::NoButton) state.insert("a mouse button held");
    if (QGuiApplication::overrideCursor()) state.insert("an override cursor");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path(), error))
        state.insert("file " + entry.path().filename().string());
    return state;
}

class LeftoverReporter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = leftoverState(); }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        for (const std::string& item : leftoverState())
            if (before_.count(item) == 0)
                std::printf("[ LEFTOVER ] %s.%s left %s\n", test.test_suite_name(), test.name(), item.c_str());
    }
    std::set<std::string> before_;
};

// The filter that selects shard `index` of `count`; empty when the value is
// not of the form i/n.
std::string shardFilter(const std::string& shard)
{
    int index = 0, count = 0;
    if (std::sscanf(shard.c_str(), "%d/%d", &index, &count) != 2 || count < 1 || index < 0 || index >= count) return {};
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    std::string filter;
    for (int i = index; i < unit.total_test_suite_count(); i += count) {
        if (!filter.empty()) filter += ':';
        filter += std::string(unit.GetTestSuite(i)->name()) + ".*";
    }
    return filter.empty() ? std::string("-*") : filter;
}

// What a desktop session sets to dress every Qt program its way (a GTK or
// KDE theme's fonts, colours and icons, a style, a scale): the tests, and
// the programs they start, see Qt's own look wherever they run.
void leaveTheDesktopsLookOut()
{
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
}

// The binary's tests, run with the application object alive.
int runTests(int argc, char** argv)
{
    leaveTheDesktopsLookOut();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (const QString folder = qEnvironmentVariable("TEST_TMPDIR"); !folder.isEmpty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder.toStdString(), ignored);
    }
    const std::string shard = qEnvironmentVariable("RW_TEST_SHARD").toStdString();
    qunsetenv("RW_TEST_SHARD");
    if (!shard.empty() && GTEST_FLAG_GET(filter) == "*") {
        const std::string filter = shardFilter(shard);
        if (filter.empty()) {
            std::fprintf(stderr, "RW_TEST_SHARD=%s is not of the form index/count\n", shard.c_str());
            return 2;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    if (qEnvironmentVariableIntValue("RW_TEST_LEFTOVERS") != 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverReporter);
    return RUN_ALL_TESTS();
}

} // namespace

int main(int argc, char** argv)
{
    // A test may leave the clean-up of cut-off writes at work on a stalled home.
    return rw::endOfMain(runTests(argc, argv));
}
