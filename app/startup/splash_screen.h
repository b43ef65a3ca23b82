#pragma once
// frmSplashScreen: the borderless start-up picture with the version at its
// bottom right. It shows over the start-up without holding it: a click or a
// key on it closes it, else it closes itself after three seconds (a
// single-shot timer, so nothing waits and the main window is usable at once).

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace relaywright {

inline constexpr int kSplashMilliseconds = 3000;

class frmSplashScreen : public QWidget {
public:
    explicit frmSplashScreen(const QPixmap& picture, QWidget* parent = nullptr);

    // Shows it centred on the screen and starts its three seconds.
    void ShowForStartup();
    // The three seconds are over: it closes.
    void TimeUp();
    // Set by a click or key on it.
    bool PRV_Dismissed = false;

    QLabel& Picture1() const { return *picture_; }
    QLabel& SSPanel1() const { return *versionPanel_; }
    const QTimer& CloseTimer() const { return closeTimer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dismiss();

    QLabel* picture_ = nullptr;
    QLabel* versionPanel_ = nullptr;
    QTimer closeTimer_;
};

// The start-up's splash: shown once, closed by itself, by a click or a key,
// or by HideSplashScreen (a failed start-up, the test harnesses).
void ShowSplashScreen();
void HideSplashScreen();
// The splash while it shows, else nullptr.
frmSplashScreen* splashScreen();

} // namespace relaywright
