// Typing any character into a widget as a keyboard of that language does:
// each character a key press and release carrying it as its text.
// QTest::keyClicks knows the keys of the Latin-1 characters only.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace relaywright::testing {

inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const auto key = static_cast<Qt::Key>(one.toUpper().toUcs4().value(0));
        QTest::sendKeyEvent(QTest::Press, widget, key, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, one, Qt::NoModifier);
    }
}

} // namespace relaywright::testing
