#include "platform/rw16convert/rw16convert.h"
#include "platform/rw16convert/documents_folder.h"
#include "platform/rw16convert/text_results.h"
#include "shared/code_page.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>
#include <string>

namespace {

constexpr int32_t kCreateFlag = 0x8000;

// The Linux folder that stands for a shell folder number.
std::optional<QStandardPaths::StandardLocation> locationOf(int32_t folder)
{
    switch (folder & ~kCreateFlag) {
    case 0x05: // the user's documents
    case 0x2E: // the documents shared by all users: per user here
        return QStandardPaths::DocumentsLocation;
    case 0x1A: // application data
    case 0x1C: // local application data
    case 0x23: // application data shared by all users: per user here
        return QStandardPaths::GenericDataLocation;
    default: return std::nullopt;
    }
}

// The path in the system code page, or nothing when it cannot be written there.
std::optional<std::string> singleBytePath(const QString& path)
{
    const std::string utf8 = path.toStdString();
    std::string text = rw::codepage::fromUtf8(utf8);
    if (rw::codepage::toUtf8(text) != utf8) return std::nullopt;
    return text;
}

} // namespace

char* GETSPECIALFOLDERLOCATION(int32_t folder)
{
    const auto location = locationOf(folder);
    if (!location) return rw16convert::newText({});
    QString path = QStandardPaths::writableLocation(*location);
    if (*location == QStandardPaths::DocumentsLocation)
        path = rw16convert::chooseNameableDocuments(QDir::cleanPath(path), QDir::homePath()).folder;
    if (path.isEmpty()) return rw16convert::newText({});
    if ((folder & kCreateFlag) != 0 && !QDir().mkpath(path)) return rw16convert::newText({});
    const auto text = singleBytePath(QDir::cleanPath(path));
    return rw16convert::newText(text ? *text : std::string());
}
