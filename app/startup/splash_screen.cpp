/*
 * Shows a picture with the version text over it while the program starts. ShowSplashScreen creates
 * the window and keeps a guarded pointer to it, through which the later calls reach it. The timer,
 * a click, a key and HideSplashScreen all end in TimeUp, and its close has Qt delete the window
 * and so clear the pointer.
 */
#include "app/startup/splash_screen.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_pictures.h"
#include "app/help/update_check.h"

#include <QLabel>
#include <QPointer>

namespace relaywright {

namespace {

// The version panel in twips: its design size, its right edge inside the
// window's and its top above the window's bottom.
constexpr int kPanelWidth = 4080, kPanelHeight = 270, kPanelRightInset = 450, kPanelTopAboveBottom = 615;

QPointer<frmSplashScreen>& splashSlot()
{
    static QPointer<frmSplashScreen> splash;
    return splash;
}

} // namespace

frmSplashScreen::frmSplashScreen(const QPixmap& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    // Otherwise closing the splash as the last visible window could make Qt quit the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(makeFont(kDesignFontName, 8.25, 0));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setPixmap(picture);
    picture_->setGeometry(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()));
    setFixedSize(picture_->size());

    versionPanel_ = new QLabel(this);
    versionPanel_->setObjectName(QStringLiteral("SSPanel1_0"));
    versionPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette black = versionPanel_->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    versionPanel_->setPalette(black);
    // Comes before the panel's own font, so the panel ends with Arial 10 whatever this call sets.
    ApplyProgramFont(*this);
    versionPanel_->setFont(makeFont("Arial", 10, 0));
    versionPanel_->setText(QStringLiteral("Version ") + QString::fromStdString(versionText(programVersion())));
    // A narrow picture shortens the panel from the left. At 15 twips a pixel, a 300-pixel window
    // gives right 270; the full width of 272 is cut to 270 and the panel starts at 0.
    const int right = width() - twipsToPixels(kPanelRightInset);
    const int panelWidth = std::min(twipsToPixels(kPanelWidth), std::max(right, 0));
    versionPanel_->setGeometry(right - panelWidth, std::max(height() - twipsToPixels(kPanelTopAboveBottom), 0),
                               panelWidth, twipsToPixels(kPanelHeight));

    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kSplashMilliseconds);
    connect(&closeTimer_, &QTimer::timeout, this, &frmSplashScreen::TimeUp);
}

void frmSplashScreen::ShowForStartup()
{
    CenterFormOnScreen(*this);
    show();
    closeTimer_.start();
}

void frmSplashScreen::TimeUp()
{
    // A click, a key or HideSplashScreen may get here first, with the timeout still pending.
    closeTimer_.stop();
    close();
}

void frmSplashScreen::dismiss()
{
    // Stays false when the timer or HideSplashScreen closes the window.
    PRV_Dismissed = true;
    TimeUp();
}

void frmSplashScreen::mousePressEvent(QMouseEvent*) { dismiss(); }

void frmSplashScreen::keyPressEvent(QKeyEvent*) { dismiss(); }

void ShowSplashScreen()
{
    if (splashSlot() && splashSlot()->isVisible()) return;
    auto* splash = new frmSplashScreen(splashPicture());
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splashSlot() = splash;
    splash->ShowForStartup();
}

void HideSplashScreen()
{
    // The pointer is null before a splash is made and after its deletion, so failing start-up
    // paths can call this at any stage.
    if (splashSlot()) splashSlot()->TimeUp();
}

frmSplashScreen* splashScreen() { return splashSlot().data(); }

} // namespace relaywright
