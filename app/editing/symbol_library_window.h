#pragma once
// The tool window "Symbol Library": the open library's symbols by picture and
// name. A plain left click picks a symbol (it becomes the current symbol and,
// while a one-shot placement waits, is placed into the waiting cell); losing
// the activation disarms a waiting placement. All state is the picker's
// (symbol_picker.h); the window only shows it.

#include <QWidget>

#include <cstdint>

class QListWidget;
class QListWidgetItem;

namespace relaywright {

class SymbolLibraryWindow : public QWidget {
public:
    // The window when made (nullptr before).
    static SymbolLibraryWindow* existing();
    // Makes the window when shown the first time (owned by the main window
    // when there is one) and shows or hides it.
    static void showOrHide(bool show);
    // Deletes the window (made again when next shown).
    static void destroy();

    // Lists the open library's symbols again.
    void refill();
    QListWidget& list() { return *list_; }
    // The list item of directory index `index` (nullptr outside the library).
    QListWidgetItem* itemOf(int32_t index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit SymbolLibraryWindow(QWidget* owner);
    void itemClicked(QListWidgetItem* item);

    QListWidget* list_ = nullptr;
};

} // namespace relaywright
