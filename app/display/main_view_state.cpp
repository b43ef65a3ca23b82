/*
 * Keeps the shown view, the document index, the host pointer and the status text in function-local
 * statics. The first three are handed out by reference and written directly by callers; writing
 * one neither updates the others nor touches a widget, so whoever switches views must keep them in
 * step. Only SetStatusText passes its change on to the host.
 */
#include "app/display/main_view_state.h"

#include "app/files/temp_folder_lock.h"

namespace relaywright {
namespace {

std::string& statusPanelText()
{
    static std::string text;
    return text;
}

} // namespace

int32_t& MainDisplayType()
{
    static int32_t type = kLadderDiagramView;
    return type;
}

int32_t& CurrentDocumentIndex()
{
    static int32_t index = -1;
    return index;
}

MainViewHost*& mainViewHost()
{
    static MainViewHost* host = nullptr;
    return host;
}

std::string_view statusText(int32_t code)
{
    // The position in this table is the status code, so the order must match StatusTextCode: code
    // 4 gives "Loading file...". With 14 texts, 14 and above or a negative code give the empty
    // text.
    static constexpr std::string_view kTexts[] = {"Ladder Diagram Design",
                                                  "Circuit energized",
                                                  "Sizing windows...",
                                                  "Main breaker tripped",
                                                  "Loading file...",
                                                  "Saving file...",
                                                  "Compiling circuit...",
                                                  "Compressing file...",
                                                  "Decompressing file...",
                                                  "Loading template...",
                                                  "Saving template...",
                                                  "Analyzing short circuit...",
                                                  "Auto Saving...",
                                                  "Troubleshooting"};
    constexpr int32_t kCount = static_cast<int32_t>(std::size(kTexts));
    return code >= 0 && code < kCount ? kTexts[code] : std::string_view{};
}

void SetStatusText(int32_t code)
{
    // Replaces the whole text, so the note added below cannot pile up over repeated calls.
    statusPanelText() = std::string(statusText(code));
    // A second running program says that it works in a temporary folder of
    // its own (where it auto-saves, and whence its recovery comes back).
    if (code == 0 && TempFolderIsPrivate()) statusPanelText() += kPrivateTempFolderNote;
    // The text is stored first and so is kept even when there is no host.
    if (MainViewHost* host = mainViewHost()) host->setStatusPanelText(statusPanelText());
}

const std::string& StatusPanelText() { return statusPanelText(); }

} // namespace relaywright
