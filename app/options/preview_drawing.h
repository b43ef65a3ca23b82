#pragma once
// The preview copy of the engine (RW16PV): what the file browser's preview
// helper `rw16pv` does in a process of its own, whose engine is the preview
// copy and never the open diagram's. It reads one file with that engine and
// draws it fitted to the preview box:
// - a diagram (FileHeader type 1) through LOADDIAGRAM, the ladder grid and the
//   drawing layer, kind 1;
// - a legend (type 6) through LoadLegendFile with its pictures, drawn by
//   DISPLAYDRAWLEGENDOBJECTS, kind 6;
// - a template (type 7): a new diagram with the ten system symbols of
//   "SYS_LIB.SLB", then the template pasted as a new project's is
//   (PasteNewDiagramTemplate), kind 7; a template that cannot be pasted shows
//   the system symbols side by side;
// - a module data file (type 11: PLC I/O, terminal strip, drive, soft
//   starter) placed by LOADMULTICELLSYMBOLDATAFILE in a diagram of its size,
//   kind 11.
// Anything else, or a file the engine refuses, is kind 0 and draws nothing.
// Of the messages the reading shows, only those of the system library's
// symbols are handed back (once each), as the browser reports them; the rest
// are answered unseen (Cancel where offered, so nothing waits on a retry).
// Slot pictures, documents and undo files go to the request's temporary
// folder, which is the helper's own.

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kPreviewNothing = 0;
inline constexpr int32_t kPreviewDiagram = 1;
inline constexpr int32_t kPreviewLegend = 6;
inline constexpr int32_t kPreviewTemplate = 7;
inline constexpr int32_t kPreviewModule = 11;

struct PreviewRequest {
    std::string file;
    int32_t width = 0;  // the preview box, in pixels
    int32_t height = 0;
    std::string programFolder; // the class and global data files
    std::string dataRoot;      // "Library/SYS_LIB.SLB" below it
    std::string tempFolder;    // the helper's own
};

struct PreviewDrawing {
    int32_t kind = kPreviewNothing;
    QImage image; // the box's size; null when nothing was drawn
    std::vector<std::string> messages;
};

// Sets this process's engine up for previews (colours, folders, class and
// global data, fonts, the formatting text box, no command bars); false when
// it cannot draw.
bool PrepareEngineForPreview(const PreviewRequest& request);
// Previews a diagram of its own (saved in the request's temporary folder and
// left there), so that the first file selected finds the reading and drawing
// code and its fonts ready; after PrepareEngineForPreview. It stops between
// its steps once `requestWaiting` says a real request has come, which then
// waits for no more than the step under way. The picture, for the helper to
// write as it writes a run's (null when none was drawn).
QImage WarmUpPreview(const PreviewRequest& request, const std::function<bool()>& requestWaiting);
// Reads the request's file and draws it; call after PrepareEngineForPreview.
PreviewDrawing DrawFilePreview(const PreviewRequest& request);

} // namespace relaywright
