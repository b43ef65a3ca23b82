// A bare Qt program: a window with a menu bar and a line of text, shown on
// the X server, that ends once the window has been painted. What the
// libraries under Qt (fontconfig, Xlib, the cursor theme) look for in the
// home folder as any Qt program starts; the tests count its calls beside the
// program's, in the same run and home.
//
// Usage: bare_qt_window

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTimer>

namespace {

// Ends the program once its first paint is done.
class PaintedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new PaintedLabel(QStringLiteral("A bare window")));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
