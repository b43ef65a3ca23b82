// The fixture of a suite that runs in a child on a private X server (started
// by runTestSuiteOnOwnXServer, which names the server's display in the
// child's `serverVariable`): the program started in-process in a home of its
// own, its main window shown at the screen's corner on that server. Run alone,
// with no server named, the suite skips; the test process's own Qt runs
// offscreen.
#pragma once

#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSize>
#include <QTest>

namespace relaywright::testing {

class ProgramOnXServer : public ::testing::Test {
protected:
    ProgramOnXServer(const char* serverVariable, QSize windowSize)
        : serverVariable_(serverVariable), windowSize_(windowSize)
    {
    }

    void SetUp() override
    {
        const QByteArray display = qgetenv(serverVariable_);
        if (display.isEmpty() || QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "runs on the X server its own test starts (" << serverVariable_ << ")";
        ASSERT_TRUE(x_.connect(QString::fromLatin1(display))) << x_.error();
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        started_ = true;
        program_test::ProgramInHome::showSingleWindow(*main_, windowSize_.width(), windowSize_.height());
        main_->move(0, 0);
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    }

    void TearDown() override
    {
        if (!started_) return;
        beforeStop();
        program_.stop();
    }

    // What a suite undoes before the program ends.
    virtual void beforeStop() {}

    XSession x_;
    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    bool started_ = false;

private:
    const char* serverVariable_;
    QSize windowSize_;
};

} // namespace relaywright::testing
