#pragma once
// A preview window for the logic's tests: it records what the logic asks of
// it, shows nothing, lets window messages run (waiting on a timer, never
// spinning) and closes at once when shown.

#include "app/printing/print_preview.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

namespace relaywright::testing {

class RecordingPreviewView : public PrintPreviewView {
public:
    void Attach(DiagramPrintPreview& attached) override { preview = &attached; }
    void EnableControls(bool enabled) override { calls.push_back("EnableControls" + flag(enabled)); }
    void SetBusyPointer(bool busy) override { calls.push_back("BusyPointer" + flag(busy)); }
    void Show(PreviewShown what) override { calls.push_back("Show " + shownName(what)); }
    void ShowStatusPanel(bool visible) override { calls.push_back("StatusPanel" + flag(visible)); }
    void SetStatusText(std::string_view text) override { calls.push_back("Status " + std::string(text)); }
    void EnableCancel(bool enabled) override { calls.push_back("Cancel" + flag(enabled)); }
    void ShowModal() override { calls.push_back("ShowModal"); }
    void LetMessagesRun(int32_t waitMs) override
    {
        if (waitMs <= 0) {
            QCoreApplication::processEvents();
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Each request as "EnableControls 0", "Show Zoom", "Status Printing page 1 of 3 ..." and so on.
    std::vector<std::string> calls;
    DiagramPrintPreview* preview = nullptr;

private:
    static std::string shownName(PreviewShown what)
    {
        static constexpr std::array<const char*, 9> kNames{"PrinterInfo", "PenWidth",      "SpecificRange",
                                                           "RangeBoxes",  "RangeOption",   "Zoom",
                                                           "Scale",       "SelectedPages", "PageGrid"};
        return kNames[static_cast<size_t>(what)];
    }
    static std::string flag(bool value) { return value ? " 1" : " 0"; }
};

} // namespace relaywright::testing
