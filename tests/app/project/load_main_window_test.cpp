// The main window through a project load in the started program: disabled
// while one of the load's message boxes is open, enabled again after it, and
// never disabled (nor repainted for it) by a load that lets no events run.

#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <string>

namespace relaywright {
namespace {

// Counts the main window's changes of its enabled state.
class EnabledChanges : public QObject {
public:
    explicit EnabledChanges(QWidget& window) : window_(window) { window_.installEventFilter(this); }
    ~EnabledChanges() override { window_.removeEventFilter(this); }
    EnabledChanges(const EnabledChanges&) = delete;
    EnabledChanges& operator=(const EnabledChanges&) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::EnabledChange) ++count;
        return false;
    }

private:
    QWidget& window_;
};

class LoadMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        event_pump::settle();
        folder_ = files_.path().toStdString();
        ASSERT_EQ(SaveDiagramToPath(folder_, "plain.LAD"), 0);
        testing::writeBytes(JoinPath(folder_, "damaged.LAD"), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'i', 'a'});
    }
    void TearDown() override
    {
        if (main_) program_.stop();
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    QTemporaryDir files_;
    std::string folder_;
};

TEST_F(LoadMainWindow, APlainLoadLeavesTheMainWindowEnabledThroughout)
{
    ASSERT_TRUE(main_->isEnabled());
    EnabledChanges changes(*main_);
    OpenDiagram(JoinPath(folder_, "plain.LAD"));
    EXPECT_EQ(rw::le::trim(projectFile().name), "plain.LAD");
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(main_->isEnabled());
}

TEST_F(LoadMainWindow, TheMainWindowIsDisabledWhileTheLoadsMessageIsOpen)
{
    ASSERT_TRUE(main_->isEnabled());
    // The box is answered from within its own loop, as a user would.
    std::optional<bool> enabledUnderTheBox;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<frmMsgBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (!enabledUnderTheBox) enabledUnderTheBox = main_->isEnabled();
        box->Command1.front()->click();
    });
    driver.start(10);
    OpenDiagram(JoinPath(folder_, "damaged.LAD"));
    driver.stop();
    ASSERT_TRUE(enabledUnderTheBox.has_value()) << "the load showed no message";
    EXPECT_FALSE(*enabledUnderTheBox);
    EXPECT_TRUE(main_->isEnabled());
}

} // namespace
} // namespace relaywright
