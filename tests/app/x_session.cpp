/*
 * Runs an Xvfb server as a child process, drives programs on it through one Xlib connection, and
 * runs suites of this test binary against it. start() launches the server, waits for its display
 * number in a file and then connects; connect() does only the last step, for a server that is
 * already up. The queries, sent events and grabs use client_->display unchecked, so one of the two
 * must have succeeded first. Teardown closes the connection before it ends the server. Without
 * RW_HAVE_X11 the same methods are stubs that fail or answer empty.
 */
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#ifdef RW_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace relaywright::testing {

#ifdef RW_HAVE_X11

namespace {

// A window can vanish between listing it and asking for its attributes (a
// message box closing); the request then fails and the caller skips it.
// Xlib's own handler would end the whole test process instead.
int ignoreRequestErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

// Owns the connection: resetting client_ closes it. The pointer stays null after a failed open,
// which the destructor allows for.
struct XSession::Client {
    Display* display = nullptr;
    ~Client()
    {
        if (display) XCloseDisplay(display);
    }
    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    // A property of 8- or 32-bit items, as bytes; empty when missing.
    std::vector<unsigned char> property(::Window window, Atom name, Atom type) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length 1024 counts 32-bit units, so at most 4096 bytes of a property are read and a
        // longer one is cut off.
        if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                               &data) != Success ||
            !data)
            return {};
        // Xlib hands out 32-bit items as C longs, whatever their size: where long has 8 bytes,
        // three atoms take 24 bytes here, not 12.
        const size_t itemBytes = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        std::vector<unsigned char> bytes(data, data + count * itemBytes);
        XFree(data);
        return bytes;
    }

    std::string title(::Window window) const
    {
        // The UTF-8 title comes first; the older WM_NAME serves windows that set only that. With
        // neither, the title is empty and matches only an empty prefix.
        const std::vector<unsigned char> name = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
        if (!name.empty()) return std::string(name.begin(), name.end());
        const std::vector<unsigned char> plain = property(window, XA_WM_NAME, AnyPropertyType);
        return std::string(plain.begin(), plain.end());
    }

    std::vector<Atom> windowTypes(Kind kind) const
    {
        switch (kind) {
        case Kind::Normal: return {atom("_NET_WM_WINDOW_TYPE_NORMAL")};
        case Kind::Dialog: return {atom("_NET_WM_WINDOW_TYPE_DIALOG")};
        case Kind::Menu: return {atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"), atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")};
        }
        return {};
    }

    // A window may list several types, and one match is enough. The steps are of sizeof(long)
    // because property() keeps Xlib's layout. A window without the property matches no kind, not
    // even Normal.
    bool hasTypeAmong(::Window window, const std::vector<Atom>& wanted) const
    {
        const std::vector<unsigned char> bytes = property(window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM);
        for (size_t at = 0; at + sizeof(long) <= bytes.size(); at += sizeof(long)) {
            long type = 0;
            std::memcpy(&type, bytes.data() + at, sizeof type);
            if (std::find(wanted.begin(), wanted.end(), static_cast<Atom>(type)) != wanted.end()) return true;
        }
        return false;
    }
};

std::string XSession::unavailableReason()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return "no Xvfb on this machine";
    return {};
}

bool XSession::start(const QString& scratchFolder)
{
    // A session started again after killServer() must not keep the killed
    // server's number: another test's server may have taken it since.
    display_.clear();
    error_.clear();
    // Xvfb picks a free display itself and writes its number to fd 3.
    const QString numberFile = scratchFolder + QStringLiteral("/xvfb_display");
    // A number left by an earlier start in the same folder could otherwise be read as the new
    // server's before the shell has emptied the file.
    QFile::remove(numberFile);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With exec the shell becomes Xvfb, so terminate() and kill() on server_ reach the server
    // itself. The path travels as $0, so spaces or quotes in it need no escaping in the script.
    server_.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$0\""), numberFile});
    if (!server_.waitForStarted(10000)) {
        error_ = "Xvfb did not start";
        return false;
    }
    // One deadline of 60 seconds covers both loops: time spent waiting for the number is missing
    // from the time left to connect.
    const QDeadlineTimer deadline(60000);
    while (display_.isEmpty() && !deadline.hasExpired() && server_.state() == QProcess::Running) {
        QFile file(numberFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            // The newline shows that the number is complete. Without this check a half-written
            // "12" could be taken for display 1; "12" with its newline gives ":12".
            if (text.endsWith('\n')) display_ = QStringLiteral(":") + QString::fromLatin1(text.trimmed());
        }
        if (display_.isEmpty()) QThread::msleep(50);
    }
    if (display_.isEmpty()) {
        error_ = "Xvfb gave no display number";
        return false;
    }
    client_ = std::make_unique<Client>();
    while (!deadline.hasExpired()) {
        client_->display = XOpenDisplay(display_.toLatin1().constData());
        if (client_->display) {
            // Xlib keeps one error handler for the whole process, not one per connection, so this
            // also covers other sessions.
            XSetErrorHandler(ignoreRequestErrors);
            return true;
        }
        QThread::msleep(50);
    }
    error_ = "no connection to " + display_.toStdString();
    return false;
}

// server_ stays unstarted here, so the destructor only disconnects and leaves the server to
// whoever started it. There is a single attempt, unlike in start(), so the server must already
// accept connections.
bool XSession::connect(const QString& displayName)
{
    display_ = displayName;
    client_ = std::make_unique<Client>();
    client_->display = XOpenDisplay(display_.toLatin1().constData());
    if (!client_->display) {
        error_ = "no connection to " + display_.toStdString();
        return false;
    }
    XSetErrorHandler(ignoreRequestErrors);
    return true;
}

std::optional<XSession::Window> XSession::findWindow(Kind kind, const std::string& titlePrefix, bool exact) const
{
    Display* display = client_->display;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are listed. That finds the program's top-level windows as
    // long as no window manager puts them into frames, and start() launches none.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
    const std::vector<Atom> wanted = client_->windowTypes(kind);
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (!client_->hasTypeAmong(children[i], wanted)) continue;
        const std::string title = client_->title(children[i]);
        // rfind from position 0 can match only at the start: "Edit" finds "Edit rung" but not "An
        // Edit".
        if (exact ? title == titlePrefix : title.rfind(titlePrefix, 0) == 0) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

void XSession::requestClose(Window window) const
{
    Display* display = client_->display;
    XEvent event{};
    // This is the WM_PROTOCOLS message by which a window manager asks for a close. The program
    // handles it itself, so it may still ask a question or stay open.
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(window);
    event.xclient.message_type = client_->atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(client_->atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, static_cast<::Window>(window), False, NoEventMask, &event);
    // Xlib buffers requests; without the flush the event could stay in this process. Nothing here
    // waits for the program to react, so callers must poll for the effect.
    XFlush(display);
}

void XSession::typeKey(Window window, const char* keysymName, bool alt, bool control) const
{
    Display* display = client_->display;
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.display = display;
    key.window = static_cast<::Window>(window);
    key.root = DefaultRootWindow(display);
    key.subwindow = 0;
    key.time = CurrentTime;
    key.x = key.y = key.x_root = key.y_root = 1;
    // The modifiers exist only as bits in the event's state; no separate Alt or Ctrl key press is
    // sent.
    key.state = (alt ? Mod1Mask : 0) | (control ? ControlMask : 0);
    // The keycode names a physical key, and Shift is never set in the state, so "N" and "n" send
    // the same event.
    key.keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    key.same_screen = True;
    for (const int type : {KeyPress, KeyRelease}) {
        key.type = type;
        XSendEvent(display, key.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

void XSession::movePointer(int screenX, int screenY) const
{
    Display* display = client_->display;
    // With the root as destination the coordinates are absolute; with None as source the move does
    // not depend on where the pointer was.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screenX, screenY);
    XFlush(display);
}

void XSession::click(Window window, int screenX, int screenY, int buttonNumber) const
{
    Display* display = client_->display;
    const ::Window root = DefaultRootWindow(display);
    // A real move of the pointer: the program sees it arrive.
    XWarpPointer(display, None, root, 0, 0, 0, 0, screenX, screenY);
    int x = 0, y = 0;
    ::Window child = 0;
    // The event carries the point both ways. For a window whose corner is at (100, 50), the screen
    // point (130, 70) becomes x 30, y 20. The call waits for the server's reply, so the pointer
    // has moved before the press is sent.
    XTranslateCoordinates(display, root, static_cast<::Window>(window), screenX, screenY, &x, &y, &child);
    XEvent event{};
    XButtonEvent& button = event.xbutton;
    button.display = display;
    button.window = static_cast<::Window>(window);
    button.root = root;
    button.time = CurrentTime;
    button.x = x;
    button.y = y;
    button.x_root = screenX;
    button.y_root = screenY;
    button.button = static_cast<unsigned>(buttonNumber);
    button.same_screen = True;
    // No event mask: the event goes to the client that made the window,
    // whichever pointer events it selected.
    for (const int type : {ButtonPress, ButtonRelease}) {
        button.type = type;
        // X reports the buttons held just before the event: none at the press, the button itself
        // at the release. For button 3 the shift by 2 turns Button1Mask into Button3Mask.
        button.state = type == ButtonPress ? 0 : Button1Mask << (buttonNumber - 1);
        XSendEvent(display, button.window, False, NoEventMask, &event);
    }
    XFlush(display);
}

namespace {

// The pixels of `drawable` from its corner, as the screen shows them.
QImage grabDrawable(Display* display, ::Window drawable, int width, int height)
{
    // The request fails when the window is gone, unmapped or partly off the screen; the error
    // handler swallows the error and the caller gets a null image.
    XImage* shot = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                             AllPlanes, ZPixmap);
    if (!shot) return {};
    QImage image(width, height, QImage::Format_RGB32);
    // XGetPixel hides the image's byte order and padding. The value is used as red, green, blue,
    // which suits the 24-bit screen start() asks for; the top byte is set to opaque.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image;
}

} // namespace

QImage XSession::grabScreen() const
{
    Display* display = client_->display;
    return grabDrawable(display, DefaultRootWindow(display), DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
}

QImage XSession::grabWindow(Window window) const
{
    Display* display = client_->display;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, static_cast<::Window>(window), &attributes)) return {};
    return grabDrawable(display, static_cast<::Window>(window), attributes.width, attributes.height);
}

#else

// The unique_ptr to Client needs a complete type where the destructor below is compiled, so this
// build has an empty one.
struct XSession::Client {};

std::string XSession::unavailableReason() { return "built without the X11 headers"; }
bool XSession::start(const QString&) { return false; }
std::optional<XSession::Window> XSession::findWindow(Kind, const std::string&, bool) const { return std::nullopt; }
void XSession::requestClose(Window) const {}
bool XSession::connect(const QString&) { return false; }
void XSession::typeKey(Window, const char*, bool, bool) const {}
void XSession::click(Window, int, int, int) const {}
void XSession::movePointer(int, int) const {}
QImage XSession::grabScreen() const { return {}; }
QImage XSession::grabWindow(Window) const { return {}; }

#endif

// Defined here and not in the header, where Client is still an incomplete type.
XSession::XSession() = default;

XSession::~XSession()
{
    // The connection must go while the server still runs. terminate() then gives Xvfb five seconds
    // to shut down in order before it is killed.
    client_.reset();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }
}

void XSession::killServer()
{
    client_.reset();
    server_.kill();
    // QProcess refuses a new start while its old process runs, so start() can follow only after
    // this wait. display_ keeps the dead server's number until then.
    server_.waitForFinished(10000);
}

QProcessEnvironment environmentOnXServer(const XSession& x)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.displayName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The option is appended to keep inherited ones: "abort_on_error=1" becomes
    // "abort_on_error=1:detect_leaks=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    return environment;
}

std::string runTestSuiteInChild(const QString& suite, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + suite + QStringLiteral(".*")});
    if (!child.waitForStarted(10000)) return "the child did not start";
    const bool finished = child.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Exit code 0 is not enough: GoogleTest also returns it when the filter matches nothing or
    // every test was skipped. At least one OK line of the suite is required.
    const bool passed = finished && child.exitCode() == 0 && output.contains(QStringLiteral("[       OK ] ") + suite + ".");
    // An empty string means passed, so a silent failure needs a text of its own.
    return passed ? std::string() : (output.isEmpty() ? std::string("the child printed nothing") : output.toStdString());
}

std::string runTestSuiteOnOwnXServer(const std::string& scratch, const QString& suite, const char* serverVariable,
                                     int timeoutMs, const std::function<void(QProcessEnvironment&)>& adjust)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / scratch;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The session must outlive the child: its destructor ends the server when this function
    // returns.
    XSession x;
    if (!x.start(QString::fromStdString(folder.string()))) return "no X server: " + x.error();
    QProcessEnvironment environment = environmentOnXServer(x);
    if (adjust) adjust(environment);
    // Set after `adjust`, so the adjustment cannot replace the display the suite is told to use.
    environment.insert(QString::fromLatin1(serverVariable), x.displayName());
    return runTestSuiteInChild(suite, environment, timeoutMs);
}

} // namespace relaywright::testing
