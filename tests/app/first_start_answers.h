// A home folder whose settings already hold the answer to the question a
// first start asks once (the learning centre's web site), so that a program
// started there by a test or a benchmark shows no question and opens no page.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace relaywright::testing {

// `documents`: the documents folder's name in the home folder, as the desktop names it.
inline void answerFirstStartQuestions(const QString& home, const QString& documents = QStringLiteral("Documents"))
{
    const QString folder = home + QLatin1Char('/') + documents + QStringLiteral("/ZPK Software/Relaywright/Program Files");
    const QString general = folder + QStringLiteral("/General.ini");
    if (QFile::exists(general)) return;
    QDir().mkpath(folder);
    QFile file(general);
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArrayLiteral("[Learning Center Information]\nResult=1\n")); // as the program writes it
}

// Points HOME at `home`, where the first start's question is answered, for a
// program started in this process; the HOME it replaced, to be put back.
inline QByteArray enterHome(const QString& home)
{
    QByteArray replaced = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    answerFirstStartQuestions(home);
    return replaced;
}

} // namespace relaywright::testing
