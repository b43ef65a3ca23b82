#pragma once
// Links in the text documents: hyperlinks (a display text whose data is a
// target to open) and simulation action links (data in the action-link form,
// action_links.h), both link fields of the document's content. Here: the link
// dialog frmHyperLink, inserting and editing hyperlinks, the fields' own
// operations both kinds share, and what a click on a link does.
//
// Safe form of opening a target (OpenHyperlinkTarget, app/files/shell.h; no
// shell is ever involved): a web or mail address (http, https, ftp, mailto;
// "www." counts as http) and an existing file or folder go to the desktop's
// opener (QDesktopServices), which gets the target as one argument; an
// executable file is started directly, without arguments and only after the
// question "Start the program <name>?" is answered Yes; anything else is
// refused ("An error occurred while trying to open the link." after a click,
// silent from the dialog's test button).
//
// A click on an action link shows the borders of the symbols it names while
// the power is not on; with the power on it performs the link's actions (at
// most ten, and only those naming one of the five operable families in a cell
// of the diagram) and repeats them while the right button is held.

#include "app/circuit/panel_button_editor.h"
#include "app/dialogs/form_dialog.h"

#include <QTextCharFormat>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextCursor;
class QTextDocument;

namespace relaywright {

class DocumentContent;
class DocumentPane;

// The colour of a new link's text, RGB(0, 0, 200).
inline const QColor kLinkColour{0, 0, 200};

class frmHyperLink : public FormDialog {
public:
    explicit frmHyperLink(QWidget* parent = nullptr);

    // Trims both; both empty: "New Hyperlink" without Delete, else "Edit Hyperlink".
    void Setup(const std::string& link_desc, const std::string& link_path);

    // 0 Ok, 1 Cancel or the close box, 3 Delete.
    int32_t PRV_RetButtonIndex = 1;
    std::string PRV_RetDesc;
    std::string PRV_RetPath;

    std::array<QLineEdit*, 2> Text1{};     // 0 display text, 1 target path
    std::array<QPushButton*, 5> Command1{}; // Ok, Cancel, Browse For File..., Delete, Test Target Path...
    std::array<QLabel*, 3> Label1{};        // "Display Text:", "Target Path:", the note

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();
    void placeButtons();
    void browse();
    void closeWith(int32_t button);
};

// What the link dialog answered.
struct HyperlinkAnswer {
    int32_t button = 1; // 0 Ok, 1 Cancel, 3 Delete
    std::string text;
    std::string target;
};

// The steps the links take of other rooms and of the user; tests replace
// members and call resetDocumentLinkServices().
struct DocumentLinkServices {
    std::function<HyperlinkAnswer(const std::string& text, const std::string& target)> hyperlinkDialog;
    std::function<ActionLinkEdit(const std::string& label, const rw::PBASSIGNMENT& actions, bool existingLink)>
        actionLinkDialog;
    // The moving borders about the symbols a link names.
    std::function<void(const std::string& linkData)> showBorders;
};
DocumentLinkServices& documentLinkServices();
void resetDocumentLinkServices();

// ---- Hyperlinks -------------------------------------------------------------
void InsertHyperlink(int32_t document);
void EditHyperlink(int32_t document);

// Opens the trimmed target in the safe form (OpenHyperlinkTarget, asking
// before a program starts): 0 opened or declined, -1 refused or failed.
int32_t OpenLinkTarget(const std::string& target);

// A click on a link of `document` whose data is `data`.
void DocumentLinkClick(int32_t document, const std::string& data);
// A left click at a viewport point of the pane: follows the link under it.
void DocumentLinkClickAt(DocumentPane& pane, QPoint position);

// ---- Link fields both kinds share ----------------------------------------------
// The field at the input position of the document's pane (0 none).
int32_t fieldAtInput(int32_t document);
// The display text of the field at the input position (in the code page).
std::string linkFieldText(int32_t document, int32_t field);
// The characters of field `id` around `position`: first and one past the last.
std::pair<int, int> fieldRange(const QTextDocument& text, int32_t id, int position);
// Inserts `text` as a new link field holding `data` at the pane's input
// position, coloured and underlined; the caret stays after it and typing goes
// on in the format used before. False when the document may not change.
bool insertLinkField(int32_t document, const std::string& text, const std::string& data);
// Rewrites the display text of the field at the input position; the data too.
void rewriteLinkField(int32_t document, int32_t field, const std::string& text, const std::string& data);
// Removes the field at the input position: its text stays as plain text.
void removeLinkField(int32_t document, int32_t field);
// Typing at the end of a link does not extend it: the pane's format there
// loses the link's field.
void keepTypingOutOfLinks(DocumentPane& pane);

} // namespace relaywright
