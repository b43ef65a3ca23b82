#include "app/documents/clipboard_offer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace relaywright {

namespace {

// The answer for the clipboard watched; none until asked after a change.
struct ClipboardOffer {
    QPointer<QClipboard> watched;
    std::optional<bool> pasteable;
};

ClipboardOffer& offer()
{
    static ClipboardOffer kept;
    return kept;
}

// Watches the application's clipboard (a new one after the application was
// made again), forgetting the answer at each change.
void watch(QClipboard* clipboard)
{
    ClipboardOffer& o = offer();
    if (o.watched == clipboard) return;
    o.watched = clipboard;
    o.pasteable.reset();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { offer().pasteable.reset(); });
}

} // namespace

bool formatsOfferDocumentPaste(const QStringList& formats)
{
    static const QStringList pasted{"text/plain", "text/uri-list", "text/html", "application/x-qrichtext",
                                    "application/x-qt-richtext"};
    return std::any_of(formats.begin(), formats.end(), [](const QString& f) { return pasted.contains(f); });
}

bool clipboardOffersDocumentPaste()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    watch(clipboard);
    ClipboardOffer& o = offer();
    if (!o.pasteable) {
        const QMimeData* data = clipboard->mimeData();
        o.pasteable = data != nullptr && formatsOfferDocumentPaste(data->formats());
    }
    return *o.pasteable;
}

} // namespace relaywright
