/*
 * Keeps one static handler and one static window function, and passes each file question to the
 * handler if one is set, otherwise to the window function.
 */
#include "app/dialogs/file_chooser.h"

#include <utility>

namespace relaywright {

namespace {

FileBrowserHandler& handlerSlot()
{
    static FileBrowserHandler handler;
    return handler;
}

FileBrowserWindow& windowSlot()
{
    static FileBrowserWindow window;
    return window;
}

} // namespace

FileBrowserHandler SetFileBrowserHandler(FileBrowserHandler handler)
{
    // Handing back the old handler lets the caller put it back afterwards.
    return std::exchange(handlerSlot(), std::move(handler));
}

const FileBrowserHandler& fileBrowserHandler() { return handlerSlot(); }

void SetFileBrowserWindow(FileBrowserWindow window) { windowSlot() = std::move(window); }

FileBrowserAnswer ChooseFile(QWidget* owner, const FileBrowserRequest& request)
{
    if (handlerSlot()) return handlerSlot()(request);
    if (windowSlot()) return windowSlot()(owner, request);
    return {};
}

} // namespace relaywright
