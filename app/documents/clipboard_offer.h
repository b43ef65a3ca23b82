#pragma once
// Whether the system clipboard holds something a document pane can paste,
// judged from its list of formats alone and kept from one change of the
// clipboard to the next. The pane's states are read on every key and caret
// move; reading the clipboard's data there (say 8 MB another program offers)
// would make each key wait for it.

#include <QStringList>

namespace relaywright {

// The formats a document pane pastes (plain text, addresses, HTML, Qt's rich
// text), as QTextEdit accepts them.
bool formatsOfferDocumentPaste(const QStringList& formats);

// formatsOfferDocumentPaste of the clipboard's formats now, asked once after
// each change the clipboard signals.
bool clipboardOffersDocumentPaste();

} // namespace relaywright
