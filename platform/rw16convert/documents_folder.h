#pragma once
// The documents folder the program's data goes under, the one rule for the
// start-up and for GETSPECIALFOLDERLOCATION: the program keeps folder names
// in the system code page, so the desktop's documents folder serves only when
// the code page can name it; otherwise "Documents" in the home folder stands
// in for it (a folder named in another script, as a Russian desktop's under a
// Western language setting). Header only: the conversion library exports C
// functions alone.

#include "shared/code_page.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace rw16convert {

struct DocumentsChoice {
    QString folder;        // the one chosen; empty when none can be named
    bool movedOut = false; // `folder` stands in for a documents folder the code page cannot name
    QString tried;         // with no folder: the last one tried, for the refusal
};

inline DocumentsChoice chooseNameableDocuments(const QString& documents, const QString& home)
{
    const auto nameable = [](const QString& path) {
        const QList<uint> codePoints = path.toUcs4();
        return std::all_of(codePoints.begin(), codePoints.end(), [](uint c) { return rw::codepage::holds(c); });
    };
    DocumentsChoice choice;
    if (documents.isEmpty()) return choice; // the desktop names none
    QStringList candidates{documents};
    if (!home.isEmpty()) candidates.push_back(QDir::cleanPath(home + QStringLiteral("/Documents")));
    for (const QString& candidate : candidates) {
        choice.tried = candidate;
        if (!nameable(candidate)) continue;
        choice.folder = candidate;
        choice.movedOut = candidate != documents;
        choice.tried.clear();
        break;
    }
    return choice;
}

} // namespace rw16convert
