/*
 * Makes, edits, removes and follows the hyperlinks of the text documents, with the dialog that
 * asks for a link's words and target. A link is a run of characters whose format carries a field
 * id; its data is kept in the document's content under that id, so words and data are changed
 * separately. The editing functions start from the input position, widen it to the link's
 * characters with fieldRange and change them through a cursor. A click goes from point to
 * character to id to data, which is then either performed as circuit actions or opened as a
 * target. Dialogs and borders are reached through a replaceable set of services.
 */
#include "app/documents/document_links.h"

#include "app/circuit/action_link_data.h"
#include "app/circuit/diagram_overlays.h"
#include "app/circuit/panel_button_actions.h"
#include "app/circuit/run_loop.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/change_rules.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_content.h"
#include "app/documents/document_files.h"
#include "app/documents/document_pane.h"
#include "app/files/paths.h"
#include "app/files/shell.h"
#include "app/options/file_browser.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace relaywright {

namespace {

// Where browse() keeps the last folder and file type in the general settings file, to start there
// the next time.
constexpr const char* kHyperlinkSection = "Hyperlink Form";
constexpr const char* kLinkPathKey = "Link Path";
constexpr const char* kLinkExtensionKey = "Standard Default File Extension";

std::string trimmed(const QLineEdit* edit) { return rw::le::trim(fromQt(edit->text())); }

// The result of exec is not used: callers go by the button index, where 0 is Ok, 3 is Delete and
// anything else changes nothing.
HyperlinkAnswer showHyperlinkDialog(const std::string& text, const std::string& target)
{
    frmHyperLink form(programWindow());
    form.Setup(text, target);
    form.exec();
    return {form.PRV_RetButtonIndex, form.PRV_RetDesc, form.PRV_RetPath};
}

DocumentLinkServices defaultLinkServices()
{
    return {showHyperlinkDialog, EditWorkbookActionLink,
            [](const std::string& data) { ShowActionLinkBorders(data); }};
}

// The cursor answered is a copy, so moving it does not move the pane's caret until it is handed
// back with setTextCursor. A document without a pane gets a new cursor, which stands at position
// 0.
QTextCursor inputCursor(int32_t document)
{
    if (DocumentPane* pane = documentPane(document)) return pane->textCursor();
    return QTextCursor(&documentContent(document).editedText());
}

// The link's look switched off: what plain text around it has.
QTextCharFormat withoutLink(QTextCharFormat format)
{
    format.clearProperty(kFieldIdProperty);
    // The colour is cleared rather than set, so the text falls back to the document's default text
    // colour.
    format.clearForeground();
    format.setFontUnderline(false);
    return format;
}

// The characters of field `field` at the input position, selected.
QTextCursor selectField(int32_t document, int32_t field)
{
    QTextDocument& text = documentContent(document).editedText();
    // Where no such field is found, first and last are equal and the cursor has no selection; the
    // functions that change a link test for that.
    const auto [first, last] = fieldRange(text, field, inputCursor(document).position());
    QTextCursor cursor(&text);
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    return cursor;
}

void showLinkMessage(std::string_view text, MessageBoxFlags icon)
{
    ShowMessageBox(text, msgbox::kOk | icon, kProgramTitle, nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
}

// The question before a link starts a program: true for Yes.
bool askToStartProgram(const std::string& name)
{
    return ShowMessageBox("Start the program " + name + "?", msgbox::kYesNo | msgbox::kIconQuestion, kProgramTitle,
                          nullptr, "", 0, nullptr, 0, kMessageMaxWidth) == msgbox::kResultYes;
}

} // namespace

// ---------------------------------------------------------------------------
// frmHyperLink

frmHyperLink::frmHyperLink(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmHyperLink"));
    setWindowTitle(QStringLiteral("  Link"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // setFixedSize takes the area inside the window frame, so the allowances for the frame come
    // off the form's size.
    setFixedSize(twipsToPixels(8640) - kFrameWidthAllowance, twipsToPixels(5445) - kFrameHeightAllowance);

    const auto label = [this](const char* text, QRect where) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setGeometry(where);
        return l;
    };
    const auto button = [this](const char* text, QRect where) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setGeometry(where);
        // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take
        // the Enter key from Ok.
        b->setAutoDefault(false);
        return b;
    };
    const int width = this->width() - 24;
    Label1[0] = label("Display Text:", QRect(12, 10, width, 16));
    Text1[0] = new QLineEdit(this);
    Text1[0]->setGeometry(12, 28, width, 22);
    Text1[0]->setMaxLength(500);
    RefuseCharactersTheCodePageLacks(*Text1[0]);
    Label1[1] = label("Target Path:", QRect(12, 60, width, 16));
    Text1[1] = new QLineEdit(this);
    Text1[1]->setGeometry(12, 78, width, 22);
    Text1[1]->setMaxLength(255);
    RefuseCharactersTheCodePageLacks(*Text1[1]);
    Command1[2] = button("Browse For File...", QRect(12, 108, 130, 25));
    Command1[4] = button("Test Target Path...", QRect(150, 108, 130, 25));
    Label1[2] = label("The target path can be an internet address (URL) such as a web site, the name of a program "
                      "such as Notepad.exe, or the complete path of any other file such as a document or a "
                      "Relaywright ladder diagram. A target that is not an application is opened with the "
                      "application registered on the system for its file type.",
                      QRect(12, 146, width, 100));
    Label1[2]->setWordWrap(true);
    Label1[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ok, Cancel and Delete are only given their size here; placeButtons moves them once it is
    // known whether Delete shows.
    Command1[0] = button("Ok", QRect(0, 0, 80, 25));
    Command1[0]->setDefault(true);
    Command1[1] = button("Cancel", QRect(0, 0, 80, 25));
    Command1[3] = button("Delete", QRect(0, 0, 80, 25));

    // textChanged also fires for text set by code, so Setup and browse() bring the buttons up to
    // date as typing does.
    for (QLineEdit* edit : Text1) {
        connect(edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
        edit->installEventFilter(this);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        PRV_RetDesc = trimmed(Text1[0]);
        PRV_RetPath = trimmed(Text1[1]);
        closeWith(0);
    });
    // Cancel leaves the PRV_ results as they were; only Ok fills in the text and the path, and
    // Delete sets the index alone.
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[3], &QPushButton::clicked, this, [this] { closeWith(3); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { browse(); });
    connect(Command1[4], &QPushButton::clicked, this, [this] { OpenLinkTarget(trimmed(Text1[1])); });
    updateButtons();
    finishLoading();
}

void frmHyperLink::Setup(const std::string& link_desc, const std::string& link_path)
{
    const std::string text = rw::le::trim(link_desc), target = rw::le::trim(link_path);
    // A link with neither words nor target is a new one, which has nothing to delete. Delete must
    // be hidden or shown before placeButtons runs, since the group is centred over the buttons
    // that show.
    const bool isNew = text.empty() && target.empty();
    setWindowTitle(isNew ? QStringLiteral("New Hyperlink") : QStringLiteral("Edit Hyperlink"));
    Command1[3]->setVisible(!isNew);
    Text1[0]->setText(toQt(text));
    Text1[1]->setText(toQt(target));
    updateButtons();
    placeButtons();
    CenterFormOnScreen(*this);
}

// Blanks alone count as empty. Ok needs both words and target, while the test needs only a target.
void frmHyperLink::updateButtons()
{
    const bool target = !trimmed(Text1[1]).empty();
    Command1[0]->setEnabled(target && !trimmed(Text1[0]).empty());
    Command1[4]->setEnabled(target);
}

void frmHyperLink::closeWith(int32_t button)
{
    PRV_RetButtonIndex = button;
    accept();
}

void frmHyperLink::browse()
{
    // Until a choice has been stored, the browser starts in the program's folder with the exe
    // type.
    const std::string general = GeneralSettingsFile();
    const std::string folder =
        iniText(GetIniValue(general, kHyperlinkSection, kLinkPathKey, programFolder(), kIniText));
    const std::string extension = iniText(GetIniValue(general, kHyperlinkSection, kLinkExtensionKey, "exe", kIniText));
    frmLoad browser;
    browser.CustomSettings("Select A Ladder Diagram", kBrowserOpen, kShowFoldersAndFiles, 6144,
                           "Documents [*.doc]|*.doc|Text Files [*.txt]|*.txt|"
                           "Relaywright Ladder Diagram Files [*.lad]|*.lad|"
                           "Image Files [*.jpg,*.jpeg,*.bmp,*.wmf,*.tif,*.gif,*.png]|"
                           "*.jpg;*.jpeg;*.bmp;*.wmf;*.tif;*.gif;*.png|"
                           "Audio Files [*.wav,*.mp3]|*.wav;*.mp3|Applications [*.exe]|*.exe|All Files [*.*]|*.*",
                           extension, 0, "Ok", "Cancel", true, false);
    browser.Setup(this, browsermode::kCustom, folder, "", 0, 0);
    // A cancelled browse leaves the target box and the remembered folder and type untouched.
    if (browser.PRV_Cancel) return;
    Text1[1]->setText(toQt(JoinPath(browser.PRV_RetPath, browser.PRV_RetName)));
    // Lives to the end of the function, so it spans both writes below.
    const IniBatch oneWrite;
    WriteIniValue(general, kHyperlinkSection, kLinkPathKey, browser.PRV_RetPath);
    WriteIniValue(general, kHyperlinkSection, kLinkExtensionKey, browser.PRV_DefaultExt);
}

void frmHyperLink::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeButtons();
}

void frmHyperLink::placeButtons()
{
    // Ok, Cancel and Delete (when shown) centred as a group 300 twips above the bottom, 300 twips apart.
    std::vector<QPushButton*> shown{Command1[0], Command1[1]};
    // isHidden, not isVisible: before the form itself is shown, isVisible is false for all its
    // buttons.
    if (!Command1[3]->isHidden()) shown.push_back(Command1[3]);
    constexpr int kGap = 20, kFromBottom = 20;
    // The 80 must match the button width given in the constructor. Three buttons take 3 x 80 + 2 x
    // 20 = 280 pixels, two take 2 x 80 + 20 = 180.
    const int total = static_cast<int>(shown.size()) * 80 + (static_cast<int>(shown.size()) - 1) * kGap;
    int left = (width() - total) / 2;
    for (QPushButton* button : shown) {
        button->move(left, height() - kFromBottom - button->height());
        left += button->width() + kGap;
    }
}

bool frmHyperLink::eventFilter(QObject* watched, QEvent* event)
{
    // The selection is queued because a mouse press that brings the focus goes on to place the
    // caret, which would undo a selection made at once. The event is still passed on, so the box
    // gets its focus as usual.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    return FormDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

DocumentLinkServices& documentLinkServices()
{
    // One set for the whole program, made at the first call. It is given by reference so that its
    // functions can be replaced; resetDocumentLinkServices puts the defaults back.
    static DocumentLinkServices services = defaultLinkServices();
    return services;
}

void resetDocumentLinkServices() { documentLinkServices() = defaultLinkServices(); }

void InsertHyperlink(int32_t document)
{
    if (!hasDocumentContent(document) || !documentContent(document).editable()) return;
    if (fieldAtInput(document) != 0) {
        showLinkMessage("A hyperlink cannot be inserted inside another link. Please move the cursor outside the link.",
                        msgbox::kIconInformation);
        return;
    }
    // Two empty strings make the dialog a new link's, without Delete.
    const HyperlinkAnswer answer = documentLinkServices().hyperlinkDialog("", "");
    if (answer.button != 0) return;
    insertLinkField(document, answer.text, answer.target);
}

void EditHyperlink(int32_t document)
{
    if (!hasDocumentContent(document) || !documentContent(document).editable()) return;
    // The id stays the same through an edit: Ok rewrites words and data under it, and Delete takes
    // the link off but leaves the words.
    const int32_t field = fieldAtInput(document);
    if (field == 0) return;
    const std::string data = documentContent(document).fieldData(field).value_or("");
    const HyperlinkAnswer answer = documentLinkServices().hyperlinkDialog(linkFieldText(document, field), data);
    if (answer.button == 0) rewriteLinkField(document, field, answer.text, answer.target);
    else if (answer.button == 3) removeLinkField(document, field);
}

// Answers 0 when the target was opened; DocumentLinkClick warns on any other value.
int32_t OpenLinkTarget(const std::string& target) { return OpenHyperlinkTarget(target, askToStartProgram); }

void DocumentLinkClick(int32_t, const std::string& data)
{
    // Data without the action link header is a plain target, a path or an address. The rest are
    // circuit actions, performed only with the power on; otherwise a click just shows their
    // borders.
    if (!hasActionLinkHeader(data)) {
        if (OpenLinkTarget(data) != 0) showLinkMessage("An error occurred while trying to open the link.", msgbox::kIconWarning);
        return;
    }
    DocumentLinkServices& services = documentLinkServices();
    if (GETGLBPOWERSWITCH() != kPowerOn) {
        services.showBorders(data);
        return;
    }
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const rw::PBASSIGNMENT actions = linkActionsToPerform(data, size);
    if (actions.EntryCount == 0) return;
    // Actions and data are copied in, so each repeat does the same as the first click, whatever
    // becomes of the field meanwhile. The borders service is looked up at each run and may be
    // empty.
    const auto perform = [actions, data] {
        PerformPanelButtonActions(actions);
        if (const auto& show = documentLinkServices().showBorders) show(data);
    };
    perform();
    RepeatWhileRightButtonDown(perform);
    NoteRunInput();
}

void DocumentLinkClickAt(DocumentPane& pane, QPoint position)
{
    QTextDocument& text = *pane.document();
    const int hit = text.documentLayout()->hitTest(pane.editedPointAt(position), Qt::ExactHit);
    if (hit < 0) return;
    // The character under the pointer: the one after the hit position, or before it at a line's end.
    for (const int at : {hit, hit - 1}) {
        // characterCount includes the closing paragraph separator. For the text abc it is 4, so a
        // hit at 3 is passed over and 2, the c, is tried.
        if (at < 0 || at >= text.characterCount() - 1) continue;
        QTextCursor character(&text);
        character.setPosition(at);
        if (!character.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor)) continue;
        // A paragraph's end is no character to click on, so the one before it is tried. The first
        // real character decides, link or not.
        if (character.selectedText() == QChar(QChar::ParagraphSeparator)) continue;
        // A cursor's charFormat is that of the character before its position, here the one just
        // selected.
        if (const int32_t id = fieldIdOf(character.charFormat()))
            if (const std::optional<std::string> data = pane.content().fieldData(id)) {
                DocumentLinkClick(pane.documentIndex(), *data);
                return;
            }
        return;
    }
}

// ---------------------------------------------------------------------------
// Link fields

int32_t fieldAtInput(int32_t document)
{
    if (!hasDocumentContent(document)) return 0;
    const int32_t field = documentContent(document).fieldAt(inputCursor(document).position());
    // An id in the text for which the content holds no data counts as no link.
    return documentContent(document).fieldData(field) ? field : 0;
}

std::string linkFieldText(int32_t document, int32_t field)
{
    return fromQt(selectField(document, field).selectedText());
}

// Looks only within the position's block. Qt splits fragments where the format changes, so a
// partly bold link is several, and neighbours with the same id are joined. With link fragments 4
// to 8 and 8 to 12 and plain text from 12, position 10 gives 4 to 12. Where no run holds the
// position, it is answered twice, an empty range.
std::pair<int, int> fieldRange(const QTextDocument& text, int32_t id, int position)
{
    const QTextBlock block = text.findBlock(position);
    int first = -1, last = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position(), end = start + fragment.length();
        if (fieldIdOf(fragment.charFormat()) != id) {
            if (first >= 0 && start > position) break;
            first = last = -1;
            continue;
        }
        if (first < 0) first = start;
        last = end;
        if (start > position) break;
    }
    if (first < 0 || position < first || position > last) return {position, position};
    return {first, last};
}

bool insertLinkField(int32_t document, const std::string& text, const std::string& data)
{
    if (!hasDocumentContent(document) || text.empty()) return false;
    DocumentContent& content = documentContent(document);
    if (!content.editable()) return false;
    DocumentPane* pane = documentPane(document);
    QTextCursor cursor = inputCursor(document);
    // The pane's current format is what typing would take, including a font or style chosen but
    // not yet typed with.
    const QTextCharFormat now = pane ? pane->currentCharFormat() : cursor.charFormat();
    // Next to another link that format can carry the link's id and look; they must go, or the text
    // typed afterwards would join that link.
    const QTextCharFormat before = fieldIdOf(now) != 0 ? withoutLink(now) : now;
    QTextCharFormat link = before;
    link.setForeground(kLinkColour);
    link.setFontUnderline(true);
    // The characters carry only the id; the content keeps the data under it.
    link.setProperty(kFieldIdProperty, content.addField(data));
    cursor.insertText(toQt(text), link);
    if (pane) {
        pane->setTextCursor(cursor);
        // Must follow setTextCursor, since the current format goes with the cursor. Without it,
        // typing after the new link would continue it.
        pane->setCurrentCharFormat(before);
    }
    return true;
}

void rewriteLinkField(int32_t document, int32_t field, const std::string& text, const std::string& data)
{
    QTextCursor cursor = selectField(document, field);
    // Empty words leave the link's text as it is, while its data is still set below.
    if (!text.empty() && cursor.hasSelection()) {
        QTextCursor first = cursor;
        // One past the start, because charFormat reads the character before the position: for a
        // link from 4 to 12, position 5 reads character 4. The new words take that format
        // throughout, id included, so they stay the same field.
        first.setPosition(cursor.selectionStart() + 1);
        cursor.insertText(toQt(text), first.charFormat());
    }
    documentContent(document).setFieldData(field, data);
}

void removeLinkField(int32_t document, int32_t field)
{
    QTextCursor cursor = selectField(document, field);
    if (!cursor.hasSelection()) return;
    QTextCursor first = cursor;
    first.setPosition(cursor.selectionStart() + 1);
    // The whole link gets its first character's format without the id and the link's look, so
    // mixed formatting inside it is evened out.
    cursor.setCharFormat(withoutLink(first.charFormat()));
}

// Typed text takes the format of the character before the caret, so typing at a link's end would
// lengthen it. For a link from 4 to 12 with plain text after it, the format is kept at 8 and
// stripped at 12.
void keepTypingOutOfLinks(DocumentPane& pane)
{
    const QTextCursor cursor = pane.textCursor();
    if (cursor.hasSelection()) return;
    QTextCharFormat format = pane.currentCharFormat();
    const int32_t id = fieldIdOf(format);
    if (id == 0) return;
    QTextCursor after = cursor;
    // The block is compared because the step from a paragraph's end lands in the next one, which
    // may begin with characters of the same field.
    if (after.movePosition(QTextCursor::NextCharacter) && after.block() == cursor.block() &&
        fieldIdOf(after.charFormat()) == id)
        return; // inside the link: typing changes its text
    pane.setCurrentCharFormat(withoutLink(format));
}

} // namespace relaywright
