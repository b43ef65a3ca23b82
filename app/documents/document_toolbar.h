#pragma once
// The document toolbar `ribDocumentToolbar` (16 buttons; 19 stays down while
// the header and footer areas show), the formatting bar `TXButtonBar1` (font,
// size, bold, italic, underline, alignment, lists) and the toolbar refreshes
// of the document set. The main window builds the bars and registers them;
// the refreshes apply the rules (document_rules.h) to what is registered.

#include "app/controls/control_states.h"

#include <QToolBar>

#include <array>
#include <functional>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextBlockFormat;

namespace relaywright {

// Buttons from left to right (0: a group line).
inline constexpr std::array<int32_t, 21> kDocumentToolbarOrder{6, 7, 0, 1, 3, 4, 0, 8, 0, 2, 0, 11, 12, 13, 14, 0,
                                                               19, 15, 16, 17, 18};
// The tool tip of button `button`; "" for none.
std::string_view documentToolbarTip(int32_t button);

class DocumentToolbar : public QToolBar {
public:
    // `click` receives the button and its pressed state (1 or 0).
    DocumentToolbar(QWidget* parent, std::function<void(int32_t button, int32_t pressed)> click);
    QAction* button(int32_t index) const;
    // Applies the toolbar items of `states`.
    void apply(const ControlStates& states);
    // Lets a button spring back (every button but 19 after its click).
    void release(int32_t index);

private:
    std::array<QAction*, 20> buttons_{};
};

class DocumentFormattingBar : public QToolBar {
public:
    explicit DocumentFormattingBar(QWidget* parent);
    // Shows the format at the caret of the current document.
    void showFormat(const QTextCharFormat& character, const QTextBlockFormat& paragraph, int32_t listStyle);

private:
    void build();
    QFontComboBox* font_ = nullptr;
    QComboBox* size_ = nullptr;
    std::array<QAction*, 3> styles_{};    // bold, italic, underline
    std::array<QAction*, 4> alignments_{}; // left, centre, right, justify
    std::array<QAction*, 2> lists_{};     // numbered, bulleted
    bool showing_ = false;
};

// What the main window registers.
struct DocumentBarsHost {
    DocumentToolbar* toolbar = nullptr;
    DocumentFormattingBar* formattingBar = nullptr;
    std::function<void(bool visible)> showColourSwatches;
};
DocumentBarsHost& documentBarsHost();

// Applies rule results to the registered bars (toolbar, formatting bar, swatches).
void applyDocumentBarStates(const ControlStates& states);

// The refreshes (Part of the main window's services).
void UpdateDocumentUndoButtons(int32_t document);
void UpdateDocumentClipboardButtons(int32_t document);
void UpdateHeaderFooterButtons(int32_t document, int32_t button19);
// The formatting bar's state and contents for the current document.
void UpdateDocumentFormattingBar(int32_t document);

// The interface refresh's document steps: each pane's edit state (the
// txMainDocument items' values) and the formatting bar of the shown document.
void ApplyDocumentInterfaceStates(const ControlStates& states);

// The picture of toolbar button `button`.
QIcon documentToolbarIcon(int32_t button, int size);

} // namespace relaywright
