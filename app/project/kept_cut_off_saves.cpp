/*
 * Words the notices about a kept cut-off save and maps the button pressed in the notice's box to a
 * choice. Nothing here shows a box or touches a file: the functions only build texts from what
 * they are given, or return a value.
 */
#include "app/project/kept_cut_off_saves.h"

#include "app/dialogs/message_box.h"
#include "app/text/text_utils.h"

namespace relaywright {

std::string keptCutOffSaveNotice(const std::string& path, const std::string& madeAt, const std::string& copy,
                                 bool writtenOverByOwnSave)
{
    const std::string writtenSince =
        writtenOverByOwnSave
            ? "A later save of yours has written the file since"
            : "The file has been written since by another program, or no longer holds what that save left";
    return "A save of the file '" + path + "' made at " + madeAt + " was cut off before it was finished. " +
           writtenSince + ", so the whole diagram that save wrote is not offered in its place; it is kept in '" +
           copy + "'." + kBlankLine +
           "Choose Open It to open that diagram as a new, unnamed diagram, Delete It to delete it, or Keep It to "
           "leave it where it is. This is the only time it is named.";
}

KeptCutOffSaveChoice keptCutOffSaveChoice(int32_t buttonResult)
{
    switch (buttonResult) {
    case msgbox::kResultOpen: return KeptCutOffSaveChoice::Open;
    case msgbox::kResultDelete: return KeptCutOffSaveChoice::Delete;
    // Any result but the two above falls here, so the kept diagram is deleted only on an explicit
    // Delete It.
    default: return KeptCutOffSaveChoice::Keep;
    }
}

std::string keptCutOffSaveNotDeletedNotice(const std::string& failure)
{
    // `failure` must come without a closing full stop, as one is added here.
    return failure + "." + kBlankLine +
           "The diagram that save wrote is still kept there; it is named again at the next open of the file.";
}

} // namespace relaywright
