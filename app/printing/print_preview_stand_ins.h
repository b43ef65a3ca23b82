#pragma once
// The stand-in for the print preview window until the window is built: it
// records what the logic asks of it, shows nothing, lets window messages run
// (waiting on a timer, never spinning) and closes at once when shown.

#include "app/printing/print_preview.h"

#include <string>
#include <vector>

namespace relaywright::standin {

class RecordingPreviewView : public PrintPreviewView {
public:
    void Attach(DiagramPrintPreview& preview) override;
    void EnableControls(bool enabled) override;
    void SetBusyPointer(bool busy) override;
    void Show(PreviewShown what) override;
    void ShowStatusPanel(bool visible) override;
    void SetStatusText(std::string_view text) override;
    void EnableCancel(bool enabled) override;
    void LetMessagesRun(int32_t waitMs) override;
    void ShowModal() override;

    // Each request as "EnableControls 0", "Show Zoom", "Status Printing page 1 of 3 ..." and so on.
    std::vector<std::string> calls;
    DiagramPrintPreview* preview = nullptr;
};

} // namespace relaywright::standin
