#include "app/frame/diagram_loading_stand_ins.h"

#include "app/frame/message_box.h"
#include "engine/rw16.h"

namespace relaywright::standin {

namespace {

constexpr int32_t kGetOperation = 0;
constexpr int32_t kPasswordItem = 1;
constexpr int32_t kPasswordRequiredToLoadFlag = 7;
// A failure of the reader's own, beyond the engine's codes.
constexpr int32_t kUnreadableOldFormat = -1;

} // namespace

int32_t CheckProjectPassword(bool)
{
    char* password = ACCESSPASSWORD(kGetOperation, kPasswordItem, "");
    const bool none = password == nullptr || *password == '\0';
    RW16_FREESTRING(password);
    if (none) return 1;
    return ACCESSPERMISSIONFLAG(kGetOperation, kPasswordRequiredToLoadFlag, 0) == 1 ? -2 : -1;
}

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
    resultCode = kUnreadableOldFormat;
}

} // namespace relaywright::standin
