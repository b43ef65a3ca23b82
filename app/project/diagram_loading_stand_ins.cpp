/*
 * Meets a request to read a version 1.01 diagram with a warning box naming the file, then a
 * failing result code, without opening the file.
 */
#include "app/project/diagram_loading_stand_ins.h"

#include "app/dialogs/message_box.h"
#include "engine/rw16.h"

namespace relaywright::standin {

namespace {

// A failure of the reader's own, beyond the engine's codes.
constexpr int32_t kUnreadableOldFormat = -1;

} // namespace

std::string oldFormatMessage(const std::string& path)
{
    return "The file '" + path +
           "' was saved in the oldest diagram format (version 1.01), which this version of The Relaywright "
           "cannot read yet.";
}

void ReadVersion101DiagramFile(int32_t& resultCode, const std::string& path)
{
    ShowMessageBox(oldFormatMessage(path), msgbox::kOk | msgbox::kIconWarning, kProgramTitle, nullptr, "", 0,
                   nullptr, 0, kMessageMaxWidth);
    // Overwrites whatever code the caller passed in, so a path that names no file ends the same
    // way.
    resultCode = kUnreadableOldFormat;
}

} // namespace relaywright::standin
