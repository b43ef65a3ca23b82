/*
 * Builds a row of tab buttons and one empty page per caption, and hands each click's index to the
 * caller; no page is shown, hidden or placed here.
 */
#include "app/options/radio_tabs.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace relaywright {

QWidget* makeRadioTabRow(QWidget& form, std::span<const char* const> captions, std::span<QRadioButton*> tabs,
                         std::span<QWidget*> pages, const std::function<void(int)>& select)
{
    auto* row = new QWidget(&form);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < captions.size(); ++i) {
        tabs[i] = new QRadioButton(QString::fromLatin1(captions[i]), row);
        line->addWidget(tabs[i]);
        const int index = static_cast<int>(i);
        // The lambda holds its own copy of `select`, so the caller's function object need not
        // outlive this call.
        QObject::connect(tabs[i], &QRadioButton::clicked, row, [select, index] { select(index); });
        pages[i] = new QWidget(&form);
        pages[i]->setObjectName(QStringLiteral("page%1").arg(index));
    }
    line->addStretch();
    return row;
}

} // namespace relaywright
