#pragma once
// frmSymbolSaveAs: asks for the name under which the edited symbol goes into
// the library of slot 3. A name box and the library's names in a list the
// dialog draws itself (SaveAsList: the keys, the pointer and the auto-scroll
// as plain state); a name chosen in the list is copied into the box. Ok
// refuses a blank name and asks before an existing symbol is overwritten,
// warning when the diagram uses the symbol of the typed name.
//
// The directory is read whole and checked in Setup; the library file is not
// held open (the save replaces it whole), so nothing is locked meanwhile.

#include "app/dialogs/form_dialog.h"
#include "shared/symbol_library_file.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace relaywright {

// The list's state: `count` names, `rows` shown from `top`; `selected` the
// highlighted index (0-based; -1 before any, -2 after the focus left).
struct SaveAsList {
    int32_t count = 0;
    int32_t rows = 0;
    int32_t top = 0;
    int32_t selected = -1;
    int32_t previous = -1;

    // Rows that fit, at most count.
    void setUp(int32_t symbolCount, int32_t rowsThatFit);
    bool scrollBarEnabled() const { return count > rows; }
    int32_t maximum() const { return scrollBarEnabled() ? count - rows : 0; }
    bool shown(int32_t index) const { return index >= top && index < top + rows; }
    // Home, End, Up, Down, Page Up, Page Down (Qt key codes); others nothing.
    void key(int qtKey);
    void focusIn();
    void focusOut();
    // The row under the pointer (kept within the rows).
    void pointAt(int32_t row);
    // A held button above (-1) or below (1) the list: one row scrolled and selected.
    void scrollByPointer(int32_t direction);
};

// Whether a held button at `y` scrolls the list of `height` pixels: -1 up, 1
// down, 0 not; `atOnce` when the pointer is well outside (no 0.2 s wait).
int32_t pointerScrollDirection(int32_t y, int32_t height, bool& atOnce);

class SaveAsListBox : public QWidget {
public:
    SaveAsListBox(class frmSymbolSaveAs& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void followPointer(int y);
    frmSymbolSaveAs& owner_;
    class QTimer* scrollTimer_ = nullptr;
    int lastY_ = 0;
};

class frmSymbolSaveAs : public FormDialog {
public:
    explicit frmSymbolSaveAs(QWidget* parent = nullptr);
    ~frmSymbolSaveAs() override;

    // 0 ready, -1 failed (after its message).
    int32_t Setup();
    // The Ok and Cancel buttons' work.
    void okClicked();
    void cancelClicked();
    // After a key or the pointer changed the list: scroll bar, name box, redraw.
    void listChanged();

    std::string PRV_SymbolName;
    int32_t PRV_SaveCanceled = 0;
    int32_t PRV_FormLoaded = 0;

    SaveAsList list;
    std::vector<std::string> names; // the library's names, directory order
    int32_t rowHeight = 0;

    std::array<QLabel*, 4> Label1{};
    QLineEdit* txtSymbolName = nullptr;
    SaveAsListBox* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<QPushButton*, 2> Command1{};

    inline static constexpr int32_t kListRows = 9;

protected:
    void activated() override;
    // Cancel, Esc and the close box.
    void reject() override;

private:
    void copySelectionToNameBox();
    void backToNameBox();
};

using SaveSymbolAsHandler = std::function<void(frmSymbolSaveAs&)>;
// An installed handler runs instead of the dialog's exec(); nullptr restores it.
void SetSaveSymbolAsHandler(SaveSymbolAsHandler handler);
// Shows the dialog modally (or runs the handler).
void runSaveSymbolAsDialog(frmSymbolSaveAs& dialog);

} // namespace relaywright
