/*
 * Builds two fixed-size dialogs, one listing the class colours and one for picking a symbol
 * library from a folder, plus the folder prompt the second one uses. In the library picker, Setup
 * starts the list at a folder, showFolder refills it whenever the folder changes, and a click on a
 * row enables Ok. The accepted choice is left in two result fields, which the caller reads after
 * the dialog closes. Both dialogs lay out their children by pixel arithmetic, so sizes and
 * positions depend on one another.
 */
#include "app/symbols/library_dialogs.h"

#include "app/dialogs/file_chooser.h"
#include "app/dialogs/form_helpers.h"
#include "app/files/paths.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "shared/le_codec.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace relaywright {

namespace {

// Pixel values are twips divided by 15, so 195 twips give 13.
constexpr int kButtonGap = 13;        // 195 twips
constexpr int kButtonsFromBottom = 20; // 300 twips


// A filled circle in one colour.
class ColourDot : public QWidget {
public:
    // The colour is converted once here and does not change during the widget's life.
    ColourDot(int32_t rgb, QWidget* parent) : QWidget(parent), colour_(colorOfRgb(rgb)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(colour_);
        // The circle takes the shorter side less 2 pixels and is centred, which leaves room for
        // the outline: an 18 by 18 widget gives a diameter of 16 starting at 1, 1.
        const int edge = std::min(width(), height()) - 2;
        painter.drawEllipse(QRect((width() - edge) / 2, (height() - edge) / 2, edge, edge));
    }

private:
    QColor colour_;
};

// Gives a widget a background from the interface colour table. Only the Window role of its own
// palette copy changes, so its other colours stay.
void paintPanel(QWidget* widget, int entry)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, InterfaceColor(entry));
    widget->setPalette(palette);
    // Without this a child widget does not fill its own background, and the palette colour would
    // not show.
    widget->setAutoFillBackground(true);
}

} // namespace

// ---------------------------------------------------------------------------
// frmColorDescriptions
frmColorDescriptions::frmColorDescriptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmColorDescriptions"));
    setWindowTitle(QStringLiteral("  Class Color Descriptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    constexpr int kRowHeight = 26, kTop = 12, kLeft = 14, kDot = 18, kPanelWidth = 290;
    // Shape1 and SSPanel1 are indexed by legend row, so each needs at least as many entries as
    // kLegendRows.
    for (size_t row = 0; row < kLegendRows.size(); ++row) {
        const int y = kTop + static_cast<int>(row) * kRowHeight;
        Shape1[row] = new ColourDot(ClassTypeColour(kLegendRows[row].classType), this);
        // The dot is centred on its 22 pixel high panel: row 2 has y = 12 + 2 * 26 = 64, and its
        // dot starts at 64 + (26 - 4 - 18) / 2 = 66.
        Shape1[row]->setGeometry(kLeft, y + (kRowHeight - 4 - kDot) / 2, kDot, kDot);
        SSPanel1[row] = new QLabel(QString::fromLatin1(kLegendRows[row].caption), this);
        SSPanel1[row]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SSPanel1[row]->setGeometry(kLeft + kDot + 10, y, kPanelWidth, kRowHeight - 4);
    }
    // 14 + 18 + 10 + 290 + 14 = 346, which puts the 80 pixel wide button at x = 133.
    const int width = kLeft + kDot + 10 + kPanelWidth + kLeft;
    const int buttonsTop = kTop + static_cast<int>(kLegendRows.size()) * kRowHeight + 8;
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setGeometry((width - 80) / 2, buttonsTop, 80, 25);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(width, buttonsTop + 25 + 12); // the button 180 twips above the bottom
    finishLoading();
    CenterFormOnScreen(*this);
}

void frmColorDescriptions::ApplyColors()
{
    // The base class goes first, so the panel colours set below have the last word.
    FormDialog::ApplyColors();
    for (QLabel* panel : SSPanel1)
        if (panel) paintPanel(panel, 0);
}

// ---------------------------------------------------------------------------
// The folder choice
std::optional<std::string> BrowseForLibraryFolder(QWidget* owner, const std::string& start)
{
    FileBrowserRequest request{browsermode::kCustom, start, "", 0, 0};
    request.custom = BrowserCustomSettings{"Library Path", kBrowserOpen, kShowFoldersOnly, 0, "", "", 0, "Ok", "Cancel",
                                           false, false};
    const FileBrowserAnswer answer = ChooseFile(owner, request);
    // Cancelling gives nullopt, which callers must keep apart from a returned folder.
    if (answer.cancelled) return std::nullopt;
    // Trailing slashes are dropped, but a lone "/" stays, so the root folder does not become
    // empty: "/a/b//" gives "/a/b".
    std::string folder = rw::le::trim(answer.folder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// ---------------------------------------------------------------------------
// frmSymbolLibraryBrowse
frmSymbolLibraryBrowse::frmSymbolLibraryBrowse(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbolLibraryBrowse"));
    setWindowTitle(QStringLiteral("  Select A Library"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    constexpr int kWidth = 430, kHeight = 360, kMargin = 12;
    auto* pathPanel = new QFrame(this);
    pathPanel->setObjectName(QStringLiteral("picPathLabel"));
    pathPanel->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 40);
    lblPath = new QLabel(pathPanel);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    lblPath->setGeometry(0, 0, pathPanel->width(), pathPanel->height());
    ctlistLibraries = new QListWidget(this);
    ctlistLibraries->setObjectName(QStringLiteral("ctlistLibraries"));
    ctlistLibraries->setGeometry(kMargin, 58, kWidth - 2 * kMargin, 200);
    lblSelection = new QLabel(this);
    lblSelection->setObjectName(QStringLiteral("lblSelection"));
    lblSelection->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblSelection->setGeometry(kMargin, 266, kWidth - 2 * kMargin, 24);
    const char* captions[] = {"Ok", "Cancel", "Set Library Path..."};
    const int widths[] = {80, 80, 130};
    // Three buttons have two gaps: 26 + 80 + 80 + 130 = 316, so the row starts at (430 - 316) / 2
    // = 57 and the next buttons stand at 150 and 243.
    int rowWidth = kButtonGap * 2;
    for (int w : widths) rowWidth += w;
    int x = (kWidth - rowWidth) / 2;
    // captions and widths hold three entries each, so Command1 must not have more.
    for (size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->setGeometry(x, kHeight - kButtonsFromBottom - 25, widths[i], 25);
        x += widths[i] + kButtonGap;
    }
    setFixedSize(kWidth, kHeight);
    connect(ctlistLibraries, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lblSelection->setText(item->text());
        Command1[0]->setEnabled(true);
    });
    connect(Command1[0], &QPushButton::clicked, this, [this] { choose(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, [this] { changeFolder(); });
    finishLoading();
    paintPanel(pathPanel, 0);
}

void frmSymbolLibraryBrowse::activated() { ctlistLibraries->setFocus(); }

void frmSymbolLibraryBrowse::Setup(const std::string& library_path)
{
    // Clearing the results first means a cancelled dialog leaves both empty, even when the form is
    // used again.
    PRV_RetLibraryPath.clear();
    PRV_RetLibraryName.clear();
    const std::string path = rw::le::trim(library_path);
    // A blank path falls back to the current library folder.
    showFolder(path.empty() ? libraryFolder() : path);
    if (parentWidget()) CenterFormOnForm(*parentWidget(), *this, 0, 0);
}

void frmSymbolLibraryBrowse::showFolder(const std::string& folder)
{
    // Kept because choose builds its result from this folder and changeFolder starts browsing
    // there.
    folder_ = folder;
    ctlistLibraries->clear();
    for (const std::string& name : libraryNamesIn(folder)) {
        auto* item = new QListWidgetItem(toQt(name), ctlistLibraries);
        // The name's original bytes travel with the row, so choose need not convert the displayed
        // text back.
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    lblPath->setText(toQt("Library Path = \"" + JoinPath(folder, "") + "\""));
    // The old selection belongs to the previous folder, so the label is emptied and Ok stays off
    // until a row is clicked.
    lblSelection->clear();
    Command1[0]->setEnabled(false);
}

void frmSymbolLibraryBrowse::choose()
{
    const QListWidgetItem* item = ctlistLibraries->currentItem();
    // Nothing is accepted without a current row or while the label is still empty, and the dialog
    // stays open.
    if (!item || lblSelection->text().isEmpty()) return;
    // Both results are set before accept() closes the dialog, so they are ready when the caller
    // continues.
    PRV_RetLibraryPath = folder_;
    PRV_RetLibraryName = libraryFileNamed(item->data(Qt::UserRole).toByteArray().toStdString(), folder_);
    accept();
}

void frmSymbolLibraryBrowse::changeFolder()
{
    // If the prompt is cancelled, the list, the path and any selection stay as they were.
    if (const std::optional<std::string> folder = BrowseForLibraryFolder(this, folder_)) showFolder(*folder);
}

} // namespace relaywright
