// A private X server (Xvfb) for tests that drive the real program through
// the window system, and a small client of it: it finds the program's
// top-level windows by title and type, asks a window to close as a window
// manager does (WM_DELETE_WINDOW), types keys into a window, clicks in it and
// grabs the screen. Xlib stays inside x_session.cpp; without the X11 headers at build
// time, or without an Xvfb program, `available()` answers why not.
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace relaywright::testing {

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when a server can be started here; else the reason to skip.
    static std::string unavailableReason();
    // Starts the server and connects; false (with `error()`) when it failed.
    // Again after killServer(): a new server, on whatever number is free.
    bool start(const QString& scratchFolder);
    // Connects to a server started elsewhere (a test process run on it).
    bool connect(const QString& displayName);
    const std::string& error() const { return error_; }
    // ":N" of the running server.
    QString displayName() const { return display_; }

    using Window = std::uint64_t;
    // A menu is one dropped from the menu bar or popped up.
    enum class Kind { Normal, Dialog, Menu };
    // A mapped top-level window of that kind whose title starts with
    // `titlePrefix` (the whole title when `exact`).
    std::optional<Window> findWindow(Kind kind, const std::string& titlePrefix, bool exact) const;
    // Sends the window the close request a window manager sends.
    void requestClose(Window window) const;
    // Presses and releases a key (an X keysym name such as "Escape" or
    // "n"), with Alt held when `alt` and Ctrl when `control`.
    void typeKey(Window window, const char* keysymName, bool alt, bool control = false) const;
    // Moves the pointer to the screen point and clicks the button there (1
    // left, 3 right): the press and its release are sent to the window together.
    void click(Window window, int screenX, int screenY, int button = 1) const;
    // Moves the pointer to the screen point, as a user's hand would.
    void movePointer(int screenX, int screenY) const;
    QImage grabScreen() const;
    // The window's pixels as the screen shows them (null when it is gone).
    QImage grabWindow(Window window) const;
    // Kills the server at once, as a display lost under its clients (a thin
    // client's network dropped, the server ended first at a logout). This
    // client disconnects first: Xlib ends the whole process at the first call
    // on a connection whose server has gone.
    void killServer();

private:
    struct Client;
    QProcess server_;
    QString display_;
    std::unique_ptr<Client> client_;
    std::string error_;
};

// The environment of a process that runs on `x`: its display, the xcb
// platform, and leak checks off (the session bus library leaks at exit on
// that path, outside the program; the offscreen tests check its own leaks).
QProcessEnvironment environmentOnXServer(const XSession& x);
// Runs this test binary's suite `suite` ("--gtest_filter=<suite>.*") in a
// child with `environment`; "" when it passed within `timeoutMs`, else what
// the child printed.
std::string runTestSuiteInChild(const QString& suite, const QProcessEnvironment& environment, int timeoutMs);
// Runs this test binary's suite `suite` in a child on a private X server of
// its own (scratch folder `scratch` under the test's temporary folder), the
// server's display named in the child's `serverVariable`; `adjust` may change
// the child's environment first. "" when it passed, else why not.
std::string runTestSuiteOnOwnXServer(const std::string& scratch, const QString& suite, const char* serverVariable,
                                     int timeoutMs, const std::function<void(QProcessEnvironment&)>& adjust = {});

} // namespace relaywright::testing
