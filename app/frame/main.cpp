/*
 * Starts Qt, checks the engine and conversion library versions and returns 1 after a warning box
 * when the check fails; the QApplication comes first because the box needs it.
 */
#include "app/frame/startup_checks.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Relaywright"));

    const auto check = relaywright::checkLibraryVersions(GETDLLVERSION(), rw16convert::GETDLLVERSION());
    if (check != relaywright::LibraryCheck::Ok) {
        QMessageBox::warning(nullptr, QStringLiteral("The Relaywright"),
                             QString::fromStdString(relaywright::libraryCheckMessage(check)));
        return 1;
    }
    return 0;
}
