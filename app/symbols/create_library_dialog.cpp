/*
 * Runs the dialog that creates a symbol library or renames the current one. Construction builds
 * the controls and reads the library folder into listed_; Setup then chooses the mode, which
 * okClicked reads back from setupType_. The Ok button and Enter in the description box both lead
 * to okClicked, which checks the names against listed_, writes the library and only then has the
 * library window load it. A refused name or a failed write returns early and leaves the dialog
 * open.
 */
#include "app/symbols/create_library_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/editing/library_edits.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace relaywright {

namespace {

constexpr int kWidth = 460, kHeight = 400;
constexpr const char* kStarterSymbolsFile = "new_lib.dat";

// Compares trimmed, upper-cased copies, so "Motors" and "MOTORS" count as the same name.
bool sameText(const std::string& a, const std::string& b)
{
    return rw::codepage::toUpper(rw::le::trim(a)) == rw::codepage::toUpper(rw::le::trim(b));
}

void selectAllOnEntry(QLineEdit* box)
{
    // The event filter sees FocusIn before the box does, and a mouse click that gives the focus
    // still has to place the cursor, which would drop a selection made now. The zero timer selects
    // once those events are done; with the box as its context, it does not fire after the box is
    // destroyed.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

} // namespace

// The tests run in a fixed order and the first failure is returned, so with both boxes blank the
// user is asked for the file name first. An accepted pair returns the default value, whose message
// is empty.
LibraryNameCheck checkLibraryNames(std::string fileName, const std::string& description,
                                   const std::vector<ListedLibrary>& listed, const std::string& ownFileName)
{
    fileName = rw::le::trim(fileName);
    const std::string name = rw::le::trim(description);
    if (fileName.empty()) return {"Please select a file name.", 0};
    // The validity test gets a copy, so the messages and the duplicate test below use the trimmed
    // name whatever the call does to its argument.
    std::string checked = fileName;
    if (IsValidFileName(checked) != 1)
        return {"The filename '" + rw::codepage::toUpper(fileName) + "' is not valid.", 0};
    if (name.empty()) return {"Please select a description.", 1};
    const bool creating = ownFileName.empty();
    for (const ListedLibrary& library : listed) {
        // Listed file names carry their extension, so a typed "MOTORS" is compared as "MOTORS.SLB"
        // and also collides with "motors.slb".
        if (creating && sameText(fileName + ".SLB", library.fileName))
            return {"The library file name '" + fileName + "' already exists. Please select another file name.", 0};
        // This comparison is exact, unlike sameText: ownFileName must be spelt as in the list,
        // extension included, or the library's own description would be refused as a duplicate.
        if (!creating && library.fileName == ownFileName) continue;
        if (sameText(name, library.name))
            return {"The library description '" + name +
                        "' already exists in another library. Please select another description.",
                    1};
    }
    return {};
}

frmCreateLibrary::frmCreateLibrary(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmCreateLibrary"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    setFixedSize(kWidth, kHeight);
    constexpr int kMargin = 12;
    SSFrame1[0] = new QGroupBox(this);
    SSFrame1[0]->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 96);
    auto* fileLabel = new QLabel(QStringLiteral("File Name:"), SSFrame1[0]);
    fileLabel->setGeometry(12, 26, 90, 24);
    txtFileName = new QLineEdit(SSFrame1[0]);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMaxLength(196);
    RefuseCharactersTheCodePageLacks(*txtFileName);
    // The group box is 460 - 24 = 436 pixels wide, so the edit is 320 wide and ends at 424, which
    // leaves the same 12 pixels on the right as the label has on the left.
    txtFileName->setGeometry(104, 26, SSFrame1[0]->width() - 116, 24);
    auto* descriptionLabel = new QLabel(QStringLiteral("Description:"), SSFrame1[0]);
    descriptionLabel->setGeometry(12, 58, 90, 24);
    txtDescription = new QLineEdit(SSFrame1[0]);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setMaxLength(static_cast<int>(rw::symlib::kDescriptionLength));
    RefuseCharactersTheCodePageLacks(*txtDescription);
    txtDescription->setGeometry(104, 58, SSFrame1[0]->width() - 116, 24);

    SSFrame1[1] = new QGroupBox(QStringLiteral("Libraries"), this);
    SSFrame1[1]->setGeometry(kMargin, 116, kWidth - 2 * kMargin, 220);
    ctlistLibraries = new QListWidget(SSFrame1[1]);
    ctlistLibraries->setObjectName(QStringLiteral("ctlistLibraries"));
    ctlistLibraries->setGeometry(8, 24, SSFrame1[1]->width() - 16, SSFrame1[1]->height() - 32);

    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : Command1) {
        button->resize(80, 25);
        // Without this, QDialog would let Enter press a button; here eventFilter decides what
        // Enter does in each text box.
        button->setAutoDefault(false);
    }
    CenterButtonPair(*this, *Command1[0], *Command1[1], twipsToPixels(195), twipsToPixels(300));
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    txtFileName->installEventFilter(this);
    txtDescription->installEventFilter(this);
    finishLoading();
    fillLibraryList();
}

void frmCreateLibrary::fillLibraryList()
{
    ctlistLibraries->clear();
    const std::string folder = libraryFolder();
    const QFontMetrics metrics(ctlistLibraries->font());
    // The list is 436 - 16 = 420 pixels wide, so each of the two texts may take 194 pixels before
    // it is shortened, and 32 pixels remain for the brackets and the frame.
    const int half = ctlistLibraries->width() / 2 - 16;
    listed_ = librariesIn(folder);
    for (const ListedLibrary& library : listed_)
        ctlistLibraries->addItem(metrics.elidedText(toQt(library.fileName), Qt::ElideRight, half) + " [" +
                                 metrics.elidedText(toQt(rw::le::trim(library.name)), Qt::ElideRight, half) + "]");
}

void frmCreateLibrary::Setup(int32_t setup_type, const std::string& file_name, const std::string& lib_description)
{
    setupType_ = setup_type == 1 ? 1 : 0;
    // This is a copy that takes effect only at setPalette below. Both branches set the base
    // colour, so a dialog switched from renaming to creating does not keep the look of the
    // disabled box.
    QPalette palette = txtFileName->palette();
    if (setupType_ == 1) {
        setWindowTitle(QStringLiteral("  Rename Current Library"));
        SSFrame1[0]->setTitle(QStringLiteral("Current Library"));
        txtFileName->setEnabled(false);
        palette.setColor(QPalette::Base, InterfaceColor(0));
        txtFileName->setText(toQt(file_name));
        txtDescription->setText(toQt(rw::le::trim(lib_description)));
    } else {
        setWindowTitle(QStringLiteral("  Create A New Library"));
        SSFrame1[0]->setTitle(QStringLiteral("New Library"));
        txtFileName->setEnabled(true);
        palette.setColor(QPalette::Base, Qt::white);
        txtFileName->clear();
        txtDescription->clear();
    }
    txtFileName->setPalette(palette);
    if (parentWidget()) CenterFormOnForm(*parentWidget(), *this, 0, 0);
}

// Returning true swallows the key and false lets the box handle it. Enter walks from the file name
// to the description and from there to okClicked.
bool frmCreateLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtFileName || watched == txtDescription))
        selectAllOnEntry(static_cast<QLineEdit*>(watched));
    // Leaving the description box fills in a blank file name. The event is not consumed, so the
    // box still handles its loss of focus.
    if (watched == txtDescription && event->type() == QEvent::FocusOut) proposeFileName();
    if (event->type() != QEvent::KeyPress) return FormDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtFileName) {
        if (enter) {
            txtDescription->setFocus();
            return true;
        }
        return fileNameKey(key->text());
    }
    if (watched == txtDescription && enter) {
        // Enter without a file name does not create anything yet: the user first gets the proposed
        // name, selected, to keep or overtype.
        if (!rw::le::trim(fromQt(txtFileName->text())).empty()) {
            okClicked();
        } else {
            showLibraryMessage("Please select a file name.", msgbox::kIconInformation);
            proposeFileName();
            txtFileName->setFocus();
            txtFileName->selectAll();
        }
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

// A typed character the file name may hold goes in upper case; others are
// dropped. Keys without a character (moves, Backspace) pass.
bool frmCreateLibrary::fileNameKey(const QString& text)
{
    // False hands the key to the line edit. Arrow keys have no text, and Backspace (8) and Delete
    // (127) arrive as single control characters that must still edit.
    if (text.size() != 1 || text.at(0) == QChar('\b') || text.at(0).unicode() == 127) return false;
    const std::string character = fromQt(text);
    // A character must survive the trip to the code page and back as one byte; one that comes back
    // different is dropped before it can reach the file name.
    if (character.size() != 1 || toQt(character) != text || CheckFileNameChar(character[0]) != 1) return true;
    // insert() replaces the selection as typing does, so after the select-all on entry a typed "a"
    // replaces the old name with "A".
    txtFileName->insert(toQt(std::string(1, rw::codepage::toUpper(character[0]))));
    return true;
}

void frmCreateLibrary::proposeFileName()
{
    // Only a blank box is filled, so a name the user typed, or the one Setup shows for a rename,
    // is not overwritten.
    if (!rw::le::trim(fromQt(txtFileName->text())).empty()) return;
    std::string description = fromQt(txtDescription->text());
    txtFileName->setText(toQt(MakeShortFileName(description)));
}

void frmCreateLibrary::refuse(const std::string& message, QLineEdit* box)
{
    showLibraryMessage(message, msgbox::kIconInformation);
    box->setFocus();
    box->selectAll();
}

void frmCreateLibrary::okClicked()
{
    const std::string fileName = rw::le::trim(fromQt(txtFileName->text()));
    const std::string description = rw::le::trim(fromQt(txtDescription->text()));
    // An empty own name is what tells checkLibraryNames that a library is being created, so the
    // two modes must keep to this.
    const std::string own = setupType_ == 1 ? symbolLibrary().fileName : std::string();
    const LibraryNameCheck check = checkLibraryNames(fileName, description, listed_, own);
    if (!check.message.empty()) {
        refuse(check.message, check.focusBox == 0 ? txtFileName : txtDescription);
        return;
    }
    const std::string folder = libraryFolder();
    if (setupType_ == 1) {
        // The file keeps its own name: on a case-sensitive file system its
        // extension may be written in either case.
        if (!WriteLibraryDescription(JoinPath(folder, symbolLibrary().fileName), description, libraryName())) return;
    } else {
        LibraryEditContext context;
        context.libraryName = description;
        context.backupFolder = appFolders().temporary;
        if (!CreateSymbolLibraryFile(folder, fileName, ".SLB", description, true,
                                     JoinPath(appFolders().library, kStarterSymbolsFile), context))
            return;
    }
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    // The chooser is refilled before the choice, so that the new or changed description is there
    // to be selected.
    window.fillLibraryChooser();
    window.chooseLibrary(description);
    accept();
}

} // namespace relaywright
