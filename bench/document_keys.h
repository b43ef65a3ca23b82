#pragma once
// A key typed into a document pane of the started program, timed to the
// pane painted again: what a user typing waits for.

#include "app/documents/document_content.h"
#include "app/documents/document_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>

#include <cstdint>

namespace bench {

// Notes whether a widget painted while it lives.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintSeen() override { widget_.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
    bool painted = false;

private:
    QWidget& widget_;
};

// Runs the queued events, the pane's paint among them, as the program's
// event loop would; paints the pane only when they did not, so a figure
// holds the one paint a user sees.
inline void runEventsToPanePainted(relaywright::DocumentPane& pane)
{
    const PaintSeen seen(*pane.viewport());
    QApplication::processEvents();
    if (!seen.painted) pane.viewport()->repaint();
}

// One key ("a") typed at the caret of document `document`'s pane, to the pane
// painted again; milliseconds, -1 when the text did not take it.
inline double keyTypedMs(int32_t document)
{
    relaywright::DocumentPane& pane = *relaywright::documentPane(document);
    const int characters = relaywright::documentContent(document).text().characterCount();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&pane, &press);
    QApplication::sendEvent(&pane, &release);
    runEventsToPanePainted(pane);
    const double ms = timer.nsecsElapsed() / 1e6;
    return relaywright::documentContent(document).text().characterCount() == characters + 1 ? ms : -1;
}

} // namespace bench
