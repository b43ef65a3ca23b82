// The start-up with a documents folder named in another script (the desktop's
// user-dirs.dirs names it, as Qt reads it): where the code page cannot name
// it, the program starts with its data root in "Documents" of the home folder
// and its first start says where; with a home folder it cannot name either,
// the start ends naming the folder it tried.

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "app/text/qt_text.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace relaywright {
namespace {

const QString kRussianDocuments = QString::fromUtf8("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");

// A home folder `name` whose desktop names its documents folder `documents`,
// HOME pointed at it while the fixture lives.
class DocumentsElsewhere : public ::testing::Test {
protected:
    void useHome(const QString& name, const QString& documents)
    {
        home_ = dir_.path() + QLatin1Char('/') + name;
        QDir().mkpath(home_ + QStringLiteral("/.config"));
        QFile dirs(home_ + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documents.toUtf8() + "\"\n");
        dirs.close();
        qputenv("HOME", home_.toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        SetPlainMessageHandler([this](const std::string& text, PlainIcon) { plain_ += text + "\n"; });
    }
    void TearDown() override
    {
        program_test::unloadProgram();
        ReleaseTempFolder(); // before the home folder goes
        SetPlainMessageHandler(nullptr);
        qputenv("HOME", savedHome_);
        if (savedConfig_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    QTemporaryDir dir_;
    QString home_;
    QByteArray savedHome_ = qgetenv("HOME");
    QByteArray savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    StartupEnvironment environment_ = program_test::startupEnvironment();
    testing::MessageRecorder messages_;
    std::string plain_; // the plain messages, to tell why a start ended
};

TEST_F(DocumentsElsewhere, AFolderTheCodePageCannotNameMovesTheDataRootAndTheFirstStartSaysWhere)
{
    if (holdsAllOf(kRussianDocuments)) GTEST_SKIP() << "this run's code page names the folder";
    useHome(QStringLiteral("ann"), kRussianDocuments);
    testing::answerFirstStartQuestions(home_); // in the stand-in, where the program will look
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready)
        << plain_ << (messages_.shown.empty() ? "" : messages_.shown.back().shownText.toStdString());
    const QString root = home_ + QStringLiteral("/Documents/ZPK Software/Relaywright");
    EXPECT_EQ(toQtPath(appFolders().dataRoot), root);
    EXPECT_TRUE(QFile::exists(toQtPath(appFolders().colourSchemeFile))) << "the data root is filled";
    EXPECT_NE(mainWindow(), nullptr);
    ASSERT_EQ(messages_.shown.size(), 1u);
    const QString& said = messages_.shown[0].shownText;
    EXPECT_TRUE(said.contains(home_ + QLatin1Char('/') + kRussianDocuments)) << said.toStdString();
    EXPECT_TRUE(said.contains(root)) << said.toStdString();

    program_test::unloadProgram();
    ReleaseTempFolder();
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_EQ(messages_.shown.size(), 1u) << "only the first start says it";
    EXPECT_EQ(toQtPath(appFolders().dataRoot), root);
}

TEST_F(DocumentsElsewhere, WithAHomeFolderItCannotNameEitherTheStartEndsNamingTheFolderItTried)
{
    const QString ivan = QString::fromUtf8("\u0418\u0432\u0430\u043d");
    if (holdsAllOf(ivan)) GTEST_SKIP() << "this run's code page names the folder";
    useHome(ivan, kRussianDocuments);
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    EXPECT_EQ(mainWindow(), nullptr);
    ASSERT_EQ(messages_.shown.size(), 1u);
    const QString& said = messages_.shown[0].shownText;
    EXPECT_TRUE(said.contains(home_ + QStringLiteral("/Documents"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1Char('"') + ivan.left(1) + QLatin1Char('"'))) << said.toStdString();
}

} // namespace
} // namespace relaywright
