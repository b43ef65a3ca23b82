/*
 * Records each request the preview logic makes of its window as a line of text in calls, in the
 * order made, and shows nothing; LetMessagesRun alone leaves no line and really runs the event
 * loop.
 */
#include "app/printing/print_preview_stand_ins.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <array>

namespace relaywright::standin {

namespace {

std::string shownName(PreviewShown what)
{
    // Indexed by the enumerator's value, so the names must stay in the order of PreviewShown, and
    // a new enumerator needs its name here.
    static constexpr std::array<const char*, 9> kNames{"PrinterInfo", "PenWidth",      "SpecificRange",
                                                       "RangeBoxes",  "RangeOption",   "Zoom",
                                                       "Scale",       "SelectedPages", "PageGrid"};
    return kNames[static_cast<size_t>(what)];
}

// The leading space separates the flag from the request's name, as in "Cancel 1".
std::string flag(bool value) { return value ? " 1" : " 0"; }

} // namespace

void RecordingPreviewView::Attach(DiagramPrintPreview& attached) { preview = &attached; }
void RecordingPreviewView::EnableControls(bool enabled) { calls.push_back("EnableControls" + flag(enabled)); }
void RecordingPreviewView::SetBusyPointer(bool busy) { calls.push_back("BusyPointer" + flag(busy)); }
void RecordingPreviewView::Show(PreviewShown what) { calls.push_back("Show " + shownName(what)); }
void RecordingPreviewView::ShowStatusPanel(bool visible) { calls.push_back("StatusPanel" + flag(visible)); }
void RecordingPreviewView::SetStatusText(std::string_view text) { calls.push_back("Status " + std::string(text)); }
void RecordingPreviewView::EnableCancel(bool enabled) { calls.push_back("Cancel" + flag(enabled)); }
void RecordingPreviewView::ShowModal() { calls.push_back("ShowModal"); }

void RecordingPreviewView::LetMessagesRun(int32_t waitMs)
{
    if (waitMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // Sleeps in the event loop until the timer ends it, so events are handled throughout the wait.
    QEventLoop loop;
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace relaywright::standin
