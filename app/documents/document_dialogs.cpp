/*
 * Shows modal dialogs that search the text of a document pane or change its formatting, and holds
 * the conversions between Qt's text formats and the values the dialogs edit. A formatting dialog
 * is filled from the format at the pane's cursor, runs until it is accepted or dismissed, and only
 * then has its PRV_ getter read and the result applied to the text. The paragraph, tabs, list and
 * style changes go through changePane, which drops them when the pane is read-only. The find
 * dialog instead works on the pane while it is open. Combo box and list rows serve directly as the
 * stored codes, so the order of the captions and of the tables they index must stay the same.
 */
#include "app/documents/document_dialogs.h"

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_ruler.h"
#include "app/documents/edit_block.h"
#include "app/text/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QVBoxLayout>

#include <algorithm>

namespace relaywright {

namespace {

// Block formats hold lengths in pixels at 96 to the inch, while the dialogs and settings use
// points at 72 to the inch. One point is therefore 96 / 72 = 1.333 pixels, and an indent of 36 pt
// is stored as 48.
constexpr double kPixelsPerInch = 96;
constexpr double kPixelsPerPoint = kPixelsPerInch / 72;

// Wires OK to accept and Cancel to reject, which is what makes exec() return Accepted or not. The
// box is a child of the dialog, but the caller still has to add it to a layout.
QDialogButtonBox* okCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// The range and decimals are set before the value, because the spin box clamps and rounds a value
// to what is in force when it arrives. A stored margin of 1 pixel is 0.75 pt and so reads as 0.8.
QDoubleSpinBox* pointsBox(QWidget* parent, double minimum, double maximum, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" pt"));
    box->setValue(value);
    return box;
}

// Each option adds its own flag. With none set, QTextDocument::find searches forwards, ignores
// case and also matches inside words.
QTextDocument::FindFlags findFlags(const FindOptions& o)
{
    QTextDocument::FindFlags flags;
    if (o.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (o.wholeWords) flags |= QTextDocument::FindWholeWords;
    if (o.backwards) flags |= QTextDocument::FindBackward;
    return flags;
}

void tell(const std::string& text, std::string_view title)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, title, nullptr);
}

// ---- find and replace --------------------------------------------------------
class frmDocumentFind : public FormDialog {
public:
    frmDocumentFind(DocumentPane& pane, bool replace) : FormDialog(&pane), pane_(pane)
    {
        setObjectName(QStringLiteral("frmDocumentFind"));
        setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
        auto* form = new QFormLayout;
        find_ = new QLineEdit(this);
        // The search starts out with the text selected in the pane, so Find Next moves on to the
        // next occurrence of that selection.
        find_->setText(pane.textCursor().selectedText());
        form->addRow(QStringLiteral("Find what:"), find_);
        if (replace) {
            replace_ = new QLineEdit(this);
            form->addRow(QStringLiteral("Replace with:"), replace_);
        }
        matchCase_ = new QCheckBox(QStringLiteral("Match case"), this);
        wholeWords_ = new QCheckBox(QStringLiteral("Whole words only"), this);
        backwards_ = new QCheckBox(QStringLiteral("Search up"), this);
        auto* buttons = new QVBoxLayout;
        addButton(buttons, QStringLiteral("Find Next"), [this] { findNext(); })->setDefault(true);
        // replaceOne and replaceAll read replace_, which exists only in the Replace form, so their
        // buttons must be added under this same condition.
        if (replace) {
            addButton(buttons, QStringLiteral("Replace"), [this] { replaceOne(); });
            addButton(buttons, QStringLiteral("Replace All"), [this] { replaceAll(); });
        }
        addButton(buttons, QStringLiteral("Close"), [this] { reject(); });
        buttons->addStretch();
        auto* left = new QVBoxLayout;
        left->addLayout(form);
        for (QCheckBox* box : {matchCase_, wholeWords_, backwards_}) left->addWidget(box);
        auto* layout = new QHBoxLayout(this);
        layout->addLayout(left, 1);
        layout->addLayout(buttons);
        finishLoading();
    }

private:
    QPushButton* addButton(QVBoxLayout* column, const QString& caption, std::function<void()> run)
    {
        auto* button = new QPushButton(caption, this);
        // A push button in a QDialog is auto-default at first and would take over the Enter key
        // when focused. Turning that off leaves Enter to Find Next, the one button made the
        // default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(run));
        column->addWidget(button);
        return button;
    }
    // The values fill FindOptions by position, so their order must follow the order of its fields.
    FindOptions options() const { return {matchCase_->isChecked(), wholeWords_->isChecked(), backwards_->isChecked()}; }
    // Searches on from the pane's cursor and makes the match the pane's selection. That selection
    // is both the starting point of the next search and what replaceOne tests. An empty search
    // text ends quietly, while a text without a match brings a message.
    bool findNext()
    {
        if (find_->text().isEmpty()) return false;
        const QTextCursor found = findNextMatch(*pane_.document(), pane_.textCursor(), find_->text(), options());
        if (found.isNull()) {
            tell("The search text \"" + fromQt(find_->text()) + "\" was not found.", fromQt(windowTitle()));
            return false;
        }
        pane_.setTextCursor(found);
        return true;
    }
    // Replaces only when the selection already is the search text, then moves to the next match.
    // The first click after typing a new search text therefore usually just finds, and the second
    // replaces. With "Match case" off, a selected "Relay" counts as a match for "relay". In a
    // read-only pane the step still searches.
    void replaceOne()
    {
        QTextCursor cursor = pane_.textCursor();
        const Qt::CaseSensitivity sensitivity = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (pane_.editable() && cursor.hasSelection() &&
            cursor.selectedText().compare(find_->text(), sensitivity) == 0) {
            // Inserting replaces the selection and leaves the cursor behind the new text. The pane
            // has to be given this cursor before findNext, which starts from the pane's own one.
            cursor.insertText(replace_->text());
            pane_.setTextCursor(cursor);
        }
        findNext();
    }
    // Works on the whole text, wherever the cursor stands, and always forwards, since
    // replaceAllMatches ignores "Search up". A count of zero is reported too, as "0 replacements
    // were made."
    void replaceAll()
    {
        if (!pane_.editable() || find_->text().isEmpty()) return;
        const int32_t count = replaceAllMatches(*pane_.document(), find_->text(), replace_->text(), options());
        tell(std::to_string(count) + (count == 1 ? " replacement was made." : " replacements were made."), "Replace");
    }

    DocumentPane& pane_;
    QLineEdit* find_ = nullptr;
    // Stays null in the Find form.
    QLineEdit* replace_ = nullptr;
    QCheckBox *matchCase_ = nullptr, *wholeWords_ = nullptr, *backwards_ = nullptr;
};

// ---- character ---------------------------------------------------------------
class frmDocumentCharacter : public FormDialog {
public:
    explicit frmDocumentCharacter(const QTextCharFormat& at)
    {
        setObjectName(QStringLiteral("frmDocumentCharacter"));
        setWindowTitle(QStringLiteral("Character"));
        const QFont font = at.font();
        auto* form = new QFormLayout;
        family_ = new QFontComboBox(this);
        family_->setCurrentFont(font);
        form->addRow(QStringLiteral("Font:"), family_);
        // pointSizeF() is -1 for a font whose size was set in pixels; 10 pt is offered then.
        size_ = pointsBox(this, 1, 1638, font.pointSizeF() > 0 ? font.pointSizeF() : 10);
        form->addRow(QStringLiteral("Size:"), size_);
        bold_ = new QCheckBox(QStringLiteral("Bold"), this);
        bold_->setChecked(font.bold());
        italic_ = new QCheckBox(QStringLiteral("Italic"), this);
        italic_->setChecked(font.italic());
        underline_ = new QCheckBox(QStringLiteral("Underline"), this);
        underline_->setChecked(font.underline());
        strike_ = new QCheckBox(QStringLiteral("Strikethrough"), this);
        strike_->setChecked(font.strikeOut());
        for (QCheckBox* box : {bold_, italic_, underline_, strike_}) form->addRow(QString(), box);
        position_ = new QComboBox(this);
        position_->addItems({QStringLiteral("Normal"), QStringLiteral("Superscript"), QStringLiteral("Subscript")});
        const auto v = at.verticalAlignment();
        position_->setCurrentIndex(v == QTextCharFormat::AlignSuperScript ? 1 : v == QTextCharFormat::AlignSubScript ? 2 : 0);
        form->addRow(QStringLiteral("Position:"), position_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(okCancel(*this));
        finishLoading();
    }
    // Sets every property the dialog shows, whether or not the user touched it, so a selection of
    // mixed formats becomes uniform in these. Properties the dialog does not show, such as
    // colours, are left out of the returned format.
    QTextCharFormat PRV_Format() const
    {
        QTextCharFormat f;
        f.setFontFamilies({family_->currentFont().family()});
        f.setFontPointSize(size_->value());
        f.setFontWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal);
        f.setFontItalic(italic_->isChecked());
        f.setFontUnderline(underline_->isChecked());
        f.setFontStrikeOut(strike_->isChecked());
        // In the order of the rows of position_, whose current row is the index here.
        const QTextCharFormat::VerticalAlignment positions[] = {QTextCharFormat::AlignNormal,
                                                                QTextCharFormat::AlignSuperScript,
                                                                QTextCharFormat::AlignSubScript};
        f.setVerticalAlignment(positions[position_->currentIndex()]);
        return f;
    }

private:
    QFontComboBox* family_;
    QDoubleSpinBox* size_;
    QCheckBox *bold_, *italic_, *underline_, *strike_;
    QComboBox* position_;
};

// ---- paragraph ---------------------------------------------------------------
class frmDocumentParagraph : public FormDialog {
public:
    explicit frmDocumentParagraph(const ParagraphSettings& s)
    {
        setObjectName(QStringLiteral("frmDocumentParagraph"));
        setWindowTitle(QStringLiteral("Paragraph"));
        auto* form = new QFormLayout;
        alignment_ = new QComboBox(this);
        alignment_->addItems({QStringLiteral("Left"), QStringLiteral("Centred"), QStringLiteral("Right"),
                              QStringLiteral("Justified")});
        // The row is the alignment code: 0 left, 1 centred, 2 right, 3 justified.
        // paragraphSettingsAt and applyParagraphSettings use the same codes.
        alignment_->setCurrentIndex(s.alignment);
        form->addRow(QStringLiteral("Alignment:"), alignment_);
        left_ = pointsBox(this, 0, 1000, s.leftIndent);
        right_ = pointsBox(this, 0, 1000, s.rightIndent);
        // The one length that may be negative: a first line that starts left of the rest of the
        // paragraph makes a hanging indent.
        first_ = pointsBox(this, -1000, 1000, s.firstLine);
        before_ = pointsBox(this, 0, 1000, s.spaceBefore);
        after_ = pointsBox(this, 0, 1000, s.spaceAfter);
        form->addRow(QStringLiteral("Left indent:"), left_);
        form->addRow(QStringLiteral("Right indent:"), right_);
        form->addRow(QStringLiteral("First line:"), first_);
        form->addRow(QStringLiteral("Space before:"), before_);
        form->addRow(QStringLiteral("Space after:"), after_);
        spacing_ = new QComboBox(this);
        spacing_->addItems({QStringLiteral("Single"), QStringLiteral("1.5 Lines"), QStringLiteral("Double"),
                            QStringLiteral("Exactly")});
        spacing_->setCurrentIndex(s.lineSpacing);
        form->addRow(QStringLiteral("Line spacing:"), spacing_);
        exactly_ = pointsBox(this, 1, 1000, s.exactly);
        form->addRow(QStringLiteral("At:"), exactly_);
        // Row 3 is "Exactly", the only spacing that uses a height. The state is set by hand here
        // because the connection below is made after the row was chosen and reports later changes
        // only.
        exactly_->setEnabled(s.lineSpacing == 3);
        connect(spacing_, &QComboBox::currentIndexChanged, this, [this](int index) { exactly_->setEnabled(index == 3); });
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(okCancel(*this));
        finishLoading();
    }
    ParagraphSettings PRV_Settings() const
    {
        // Filled by position, so the order must follow the fields of ParagraphSettings. The height
        // of a disabled "At:" box is passed along as well; applyParagraphSettings reads it only
        // for line spacing 3.
        return {alignment_->currentIndex(), left_->value(), right_->value(), first_->value(), before_->value(),
                after_->value(), spacing_->currentIndex(), exactly_->value()};
    }

private:
    QComboBox *alignment_, *spacing_;
    QDoubleSpinBox *left_, *right_, *first_, *before_, *after_, *exactly_;
};

// ---- tabs --------------------------------------------------------------------
const QStringList& tabTypeNames()
{
    // The index of a name is the code in TabStop::type, which tabStopsAt and applyTabStops map to
    // Qt's tab types in this same order.
    static const QStringList names{QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Centre"),
                                   QStringLiteral("Decimal")};
    return names;
}

// Edits its own copy of the tab stops, in millimetres or inches as `metric` says. The text is
// untouched until the caller applies PRV_Stops(), so Cancel drops every change made in the list.
class frmDocumentTabs : public FormDialog {
public:
    frmDocumentTabs(std::vector<TabStop> stops, bool metric) : stops_(std::move(stops))
    {
        setObjectName(QStringLiteral("frmDocumentTabs"));
        setWindowTitle(QStringLiteral("Tabs"));
        list_ = new QListWidget(this);
        position_ = new QDoubleSpinBox(this);
        position_->setRange(0, metric ? 1000 : 40);
        position_->setDecimals(metric ? 1 : 2);
        position_->setSuffix(metric ? QStringLiteral(" mm") : QStringLiteral(" in"));
        type_ = new QComboBox(this);
        type_->addItems(tabTypeNames());
        auto* add = new QPushButton(QStringLiteral("Set"), this);
        auto* remove = new QPushButton(QStringLiteral("Clear"), this);
        auto* clearAll = new QPushButton(QStringLiteral("Clear All"), this);
        connect(add, &QPushButton::clicked, this, [this] {
            const double at = position_->value();
            // A stop already at this position is replaced, not doubled. Positions come from pixels
            // by a floating-point division, so they are compared with a small tolerance: a stop at
            // 96 pixels still equals a typed 25.4 mm.
            std::erase_if(stops_, [at](const TabStop& s) { return std::abs(s.position - at) < 1e-6; });
            stops_.push_back({at, type_->currentIndex()});
            showStops();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const int row = list_->currentRow();
            // The row can index stops_ directly because showStops keeps both in the same order.
            // The row is -1 when nothing is selected.
            if (row >= 0 && row < static_cast<int>(stops_.size())) stops_.erase(stops_.begin() + row);
            showStops();
        });
        connect(clearAll, &QPushButton::clicked, this, [this] {
            stops_.clear();
            showStops();
        });
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Position:"), position_);
        form->addRow(QStringLiteral("Alignment:"), type_);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {add, remove, clearAll}) buttons->addWidget(b);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(form);
        layout->addLayout(buttons);
        layout->addWidget(okCancel(*this));
        // Must be set before the first showStops(), which writes it behind each position.
        unit_ = metric ? QStringLiteral(" mm") : QStringLiteral(" in");
        showStops();
        finishLoading();
    }
    const std::vector<TabStop>& PRV_Stops() const { return stops_; }

private:
    // Sorts stops_ itself and not just the display, so that row n of the list is stops_[n]; the
    // Clear button relies on this. Call it after every change of stops_.
    void showStops()
    {
        std::sort(stops_.begin(), stops_.end(), [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
        list_->clear();
        for (const TabStop& s : stops_)
            list_->addItem(QString::number(s.position, 'f', 2) + unit_ + QStringLiteral("  ") + tabTypeNames().at(s.type));
    }
    std::vector<TabStop> stops_;
    QListWidget* list_;
    QDoubleSpinBox* position_;
    QComboBox* type_;
    QString unit_;
};

// ---- bullets and numbering -----------------------------------------------------
struct ListChoice {
    const char* name;
    QTextListFormat::Style style;
};
// The row in the style box is the index into this table, both when the dialog is filled and when
// PRV_Format reads it. A new style needs only a new entry here.
constexpr ListChoice kListChoices[] = {{"Bullet", QTextListFormat::ListDisc},
                                       {"Circle", QTextListFormat::ListCircle},
                                       {"Square", QTextListFormat::ListSquare},
                                       {"1, 2, 3", QTextListFormat::ListDecimal},
                                       {"a, b, c", QTextListFormat::ListLowerAlpha},
                                       {"A, B, C", QTextListFormat::ListUpperAlpha},
                                       {"i, ii, iii", QTextListFormat::ListLowerRoman},
                                       {"I, II, III", QTextListFormat::ListUpperRoman}};

class frmDocumentList : public FormDialog {
public:
    explicit frmDocumentList(const QTextListFormat& at)
    {
        setObjectName(QStringLiteral("frmDocumentList"));
        setWindowTitle(QStringLiteral("Bullets and Numbering"));
        auto* form = new QFormLayout;
        style_ = new QComboBox(this);
        for (const ListChoice& c : kListChoices) style_->addItem(QString::fromLatin1(c.name));
        const auto found = std::find_if(std::begin(kListChoices), std::end(kListChoices),
                                        [&](const ListChoice& c) { return c.style == at.style(); });
        // A style that is not in the table selects the first row, Bullet. That is also the case
        // for the default format passed when the cursor is in no list, as it has no style set.
        style_->setCurrentIndex(found == std::end(kListChoices) ? 0 : static_cast<int>(found - std::begin(kListChoices)));
        form->addRow(QStringLiteral("Style:"), style_);
        indent_ = new QSpinBox(this);
        indent_->setRange(1, 10);
        // Level 1 is the lowest the box offers, so an indent of 0 is raised to it.
        indent_->setValue(std::max(1, at.indent()));
        form->addRow(QStringLiteral("Level:"), indent_);
        prefix_ = new QLineEdit(at.numberPrefix(), this);
        // A format without a suffix property shows the usual full stop, while a suffix stored as
        // empty stays empty. PRV_Format always sets the property, so a suffix the user removed
        // does not come back the next time.
        suffix_ = new QLineEdit(at.hasProperty(QTextFormat::ListNumberSuffix) ? at.numberSuffix() : QStringLiteral("."), this);
        form->addRow(QStringLiteral("Text before:"), prefix_);
        form->addRow(QStringLiteral("Text after:"), suffix_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(okCancel(*this));
        finishLoading();
    }
    QTextListFormat PRV_Format() const
    {
        QTextListFormat f;
        f.setStyle(kListChoices[style_->currentIndex()].style);
        f.setIndent(indent_->value());
        f.setNumberPrefix(prefix_->text());
        f.setNumberSuffix(suffix_->text());
        return f;
    }

private:
    QComboBox* style_;
    QSpinBox* indent_;
    QLineEdit *prefix_, *suffix_;
};

// ---- styles --------------------------------------------------------------------
class frmDocumentStyles : public FormDialog {
public:
    frmDocumentStyles()
    {
        setObjectName(QStringLiteral("frmDocumentStyles"));
        setWindowTitle(QStringLiteral("Styles"));
        list_ = new QListWidget(this);
        for (const QString& name : documentStyleNames()) list_->addItem(name);
        list_->setCurrentRow(0);
        // A double click on a style chooses it and closes the dialog, as OK does.
        connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Apply a style to the selected paragraphs:"), this));
        layout->addWidget(list_);
        layout->addWidget(okCancel(*this));
        finishLoading();
    }
    // The row is the index into documentStyleNames and into the style table of applyDocumentStyle.
    // It would be -1 without a current row, which applyDocumentStyle treats as 0.
    int32_t PRV_Style() const { return list_->currentRow(); }

private:
    QListWidget* list_;
};

// Runs a change of the pane's selection as one undo step, only when it may change.
template <class Change> void changePane(DocumentPane& pane, Change&& change)
{
    // Tested when the change is applied, not when the dialog opens: in a read-only pane the
    // dialogs can still be opened and read, and OK changes nothing.
    if (!pane.editable()) return;
    QTextCursor cursor = pane.textCursor();
    // Has to exist before the change runs and last until it returns, as a change may edit the text
    // in several calls; applyDocumentStyle makes three.
    const EditBlock step(cursor);
    change(cursor);
}

} // namespace

void ShowDocumentFindDialog(DocumentPane& pane, bool replace)
{
    frmDocumentFind dialog(pane, replace);
    dialog.exec();
}

void ShowDocumentCharacterDialog(DocumentPane& pane)
{
    frmDocumentCharacter dialog(pane.textCursor().charFormat());
    // Takes the document's index instead of a cursor, so this dialog does not pass through
    // changePane as the others do.
    if (dialog.exec() == QDialog::Accepted) mergeCharacterFormat(pane.documentIndex(), dialog.PRV_Format());
}

void ShowDocumentParagraphDialog(DocumentPane& pane)
{
    frmDocumentParagraph dialog(paragraphSettingsAt(pane.textCursor()));
    if (dialog.exec() == QDialog::Accepted)
        changePane(pane, [&](QTextCursor& c) { applyParagraphSettings(c, dialog.PRV_Settings()); });
}

void ShowDocumentTabsDialog(DocumentPane& pane)
{
    // Read once and used for reading, showing and applying the stops, so the numbers keep one unit
    // throughout.
    const bool metric = DocumentRulerUnits()[0] == kRulerMetric;
    frmDocumentTabs dialog(tabStopsAt(pane.textCursor(), metric), metric);
    if (dialog.exec() == QDialog::Accepted)
        changePane(pane, [&](QTextCursor& c) { applyTabStops(c, dialog.PRV_Stops(), metric); });
}

void ShowDocumentListDialog(DocumentPane& pane)
{
    const QTextList* list = pane.textCursor().currentList();
    frmDocumentList dialog(list ? list->format() : QTextListFormat());
    if (dialog.exec() != QDialog::Accepted) return;
    changePane(pane, [&](QTextCursor& c) {
        // In an existing list the new format applies to the whole list, including items outside
        // the selection. Otherwise the selected paragraphs become a new list.
        if (QTextList* current = c.currentList()) current->setFormat(dialog.PRV_Format());
        else c.createList(dialog.PRV_Format());
    });
}

void ShowDocumentStylesDialog(DocumentPane& pane)
{
    frmDocumentStyles dialog;
    if (dialog.exec() == QDialog::Accepted)
        changePane(pane, [&](QTextCursor& c) { applyDocumentStyle(c, dialog.PRV_Style()); });
}

// ---------------------------------------------------------------------------
QTextCursor findNextMatch(const QTextDocument& document, const QTextCursor& from, const QString& text,
                          const FindOptions& options)
{
    // From a cursor with a selection, the search starts behind the selection, or before it when
    // going backwards, so the present match is not found again at once.
    QTextCursor found = document.find(text, from, findFlags(options));
    if (!found.isNull()) return found;
    // Second try from the far end of the text. In "a b a" with the last "a" selected, the first
    // search fails and this one finds the "a" at position 0. The result is null only when the text
    // has no match at all. The cast is needed because a cursor takes a non-const document; this
    // one is only moved.
    QTextCursor wrap(const_cast<QTextDocument*>(&document));
    wrap.movePosition(options.backwards ? QTextCursor::End : QTextCursor::Start);
    return document.find(text, wrap, findFlags(options));
}

int32_t replaceAllMatches(QTextDocument& document, const QString& text, const QString& replacement,
                          const FindOptions& options)
{
    FindOptions forwards = options;
    // The loop goes from the start towards the end, so a backwards search would find nothing
    // before its first position.
    forwards.backwards = false;
    int32_t count = 0;
    const EditBlock step{QTextCursor(&document)};
    QTextCursor at(&document);
    for (;;) {
        QTextCursor found = document.find(text, at, findFlags(forwards));
        if (found.isNull()) break;
        found.insertText(replacement);
        // insertText leaves the cursor behind the replacement, so inserted text is not searched
        // again. Replacing "a" by "aa" in "aba" gives "aabaa" with a count of 2, where searching
        // from the start each time would never end.
        at = found;
        ++count;
    }
    return count;
}

// Reads the paragraph the cursor's position is in. For a selection over several paragraphs the
// dialog therefore shows the values of that one, and OK gives them to all.
ParagraphSettings paragraphSettingsAt(const QTextCursor& cursor)
{
    const QTextBlockFormat f = cursor.blockFormat();
    ParagraphSettings s;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    s.alignment = (a & Qt::AlignJustify) ? 3 : (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    s.leftIndent = f.leftMargin() / kPixelsPerPoint;
    s.rightIndent = f.rightMargin() / kPixelsPerPoint;
    s.firstLine = f.textIndent() / kPixelsPerPoint;
    s.spaceBefore = f.topMargin() / kPixelsPerPoint;
    s.spaceAfter = f.bottomMargin() / kPixelsPerPoint;
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional heights are percentages and fall into the nearest choice below: 200 and
        // more is double, 150 up to 200 is 1.5 lines, less is single. A height of 115 shows as
        // "Single" and is written back as 100.
        s.lineSpacing = f.lineHeight() >= 200 ? 2 : f.lineHeight() >= 150 ? 1 : 0;
        break;
    case QTextBlockFormat::FixedHeight:
        s.lineSpacing = 3;
        // A fixed height of 16 pixels gives 12 pt.
        s.exactly = f.lineHeight() / kPixelsPerPoint;
        break;
    // Any other height type keeps the defaults of ParagraphSettings.
    default: break;
    }
    return s;
}

void applyParagraphSettings(QTextCursor cursor, const ParagraphSettings& s)
{
    // AlignAbsolute keeps left and right as they are named in right-to-left paragraphs, where Qt
    // would otherwise swap them.
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                        Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
    QTextBlockFormat f;
    f.setAlignment(alignments[std::clamp(s.alignment, 0, 3)]);
    f.setLeftMargin(s.leftIndent * kPixelsPerPoint);
    f.setRightMargin(s.rightIndent * kPixelsPerPoint);
    f.setTextIndent(s.firstLine * kPixelsPerPoint);
    f.setTopMargin(s.spaceBefore * kPixelsPerPoint);
    f.setBottomMargin(s.spaceAfter * kPixelsPerPoint);
    switch (s.lineSpacing) {
    case 1: f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case 3: f.setLineHeight(s.exactly * kPixelsPerPoint, QTextBlockFormat::FixedHeight); break;
    // Single spacing is written out as 100 percent. Left unset, the merge below would keep the
    // paragraph's earlier spacing.
    default: f.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
    }
    // Merging changes every paragraph the selection touches but only the properties set above, so
    // tab stops and heading levels stay.
    cursor.mergeBlockFormat(f);
}

std::vector<TabStop> tabStopsAt(const QTextCursor& cursor, bool metric)
{
    std::vector<TabStop> stops;
    // Pixels per millimetre (96 / 25.4, about 3.78) or per inch. A tab at 96 pixels reads as 25.4
    // mm or 1 in, and applyTabStops multiplies by the same factor.
    const double pixelsPerUnit = metric ? kPixelsPerInch / 25.4 : kPixelsPerInch;
    for (const QTextOption::Tab& tab : cursor.blockFormat().tabPositions()) {
        const int32_t type = tab.type == QTextOption::RightTab      ? 1
                             : tab.type == QTextOption::CenterTab    ? 2
                             : tab.type == QTextOption::DelimiterTab ? 3
                                                                     : 0;
        stops.push_back({tab.position / pixelsPerUnit, type});
    }
    return stops;
}

void applyTabStops(QTextCursor cursor, const std::vector<TabStop>& stops, bool metric)
{
    const double pixelsPerUnit = metric ? kPixelsPerInch / 25.4 : kPixelsPerInch;
    const QTextOption::TabType types[] = {QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                                          QTextOption::DelimiterTab};
    QList<QTextOption::Tab> tabs;
    // Only a decimal tab (type 3) carries a delimiter, the full stop its text is aligned on. Types
    // outside 0 to 3 are brought into that range before they index the table.
    for (const TabStop& stop : stops)
        tabs.push_back(QTextOption::Tab(stop.position * pixelsPerUnit, types[std::clamp(stop.type, 0, 3)],
                                        stop.type == 3 ? QChar(u'.') : QChar()));
    QTextBlockFormat f;
    // The stops are one property of the format, so the merge replaces the paragraph's whole list.
    // That is how stops cleared in the dialog disappear from the text.
    f.setTabPositions(tabs);
    cursor.mergeBlockFormat(f);
}

const std::vector<QString>& documentStyleNames()
{
    // In the order of kStyles in applyDocumentStyle, which is indexed by the same number; a style
    // is added or moved in both places.
    static const std::vector<QString> names{QStringLiteral("Normal"),    QStringLiteral("Heading 1"),
                                            QStringLiteral("Heading 2"), QStringLiteral("Heading 3"),
                                            QStringLiteral("Title"),     QStringLiteral("Quotation")};
    return names;
}

void applyDocumentStyle(QTextCursor cursor, int32_t style)
{
    struct Style {
        int heading;
        double points;
        bool bold, italic;
        double indent, spaceAfter;
        Qt::Alignment alignment;
    };
    // Heading level (0 for plain text), size in points, bold, italic, left indent and space after
    // in points, alignment.
    static constexpr Style kStyles[] = {{0, 10, false, false, 0, 0, Qt::AlignLeft},
                                        {1, 18, true, false, 0, 8, Qt::AlignLeft},
                                        {2, 14, true, false, 0, 6, Qt::AlignLeft},
                                        {3, 12, true, true, 0, 4, Qt::AlignLeft},
                                        {0, 24, true, false, 0, 12, Qt::AlignHCenter},
                                        {0, 10, false, true, 36, 6, Qt::AlignLeft}};
    // A style out of range takes the nearest entry: -1 gives Normal and 9 gives Quotation.
    // std::max comes before the cast because a negative number would turn into a huge size_t and
    // end up as the last style.
    const Style& s = kStyles[std::clamp<size_t>(static_cast<size_t>(std::max(style, 0)), 0, std::size(kStyles) - 1)];
    QTextBlockFormat block;
    block.setHeadingLevel(s.heading);
    // Written even when it is 0, so that applying Normal to a quotation takes away its indent of
    // 36 pt (48 pixels).
    block.setLeftMargin(s.indent * kPixelsPerPoint);
    block.setBottomMargin(s.spaceAfter * kPixelsPerPoint);
    block.setAlignment(s.alignment);
    cursor.mergeBlockFormat(block);
    QTextCharFormat character;
    character.setFontPointSize(s.points);
    character.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    character.setFontItalic(s.italic);
    // The whole paragraphs of the selection take the style's characters.
    QTextCursor paragraphs = cursor;
    // Widens the selection to paragraph ends. With paragraphs "abc" (0 to 3) and "def" (4 to 7), a
    // selection from 1 to 5 becomes 0 to 7. The start is set first without an anchor, which fixes
    // the anchor there; the later moves keep it.
    const int end = cursor.selectionEnd();
    paragraphs.setPosition(cursor.selectionStart());
    paragraphs.movePosition(QTextCursor::StartOfBlock);
    paragraphs.setPosition(end, QTextCursor::KeepAnchor);
    paragraphs.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    paragraphs.mergeCharFormat(character);
    // Also sets the character format of the paragraphs themselves. An empty paragraph has no
    // characters for the line above to change, and text typed into it takes its look from this
    // format.
    paragraphs.mergeBlockCharFormat(character);
}

} // namespace relaywright
