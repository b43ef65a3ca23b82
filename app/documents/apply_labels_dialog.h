#pragma once
// frmApplyWireNumberLabels ("Apply Wire Numbers To Labels"): the counts of
// labels to print for every distinct wire number and for ten texts of the
// user's own, the label text format with a sample label at its real size,
// and the first sheet's start position; "Ok" checks the limits (2500 labels,
// 100 pages) and stores the format and the counts in the engine. Its
// decisions are plain functions (apply_labels_rules.h).
//
// Resizable, at least 525 × 600 pixels; its place is kept in "Apply Wire
// Labels". Setup runs as it loads; the opener shows it and reads PRV_Cancel,
// PRV_RetStartingColumn and PRV_RetStartingRow.

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_placement.h"
#include "app/documents/apply_labels_rules.h"
#include "app/documents/document_preview_rules.h"
#include "app/documents/wire_labels_layout.h"

#include <QColor>
#include <QSpinBox>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolBar;

namespace relaywright {

// The column and row of the last "Ok", kept while the program runs.
struct LabelStartPosition {
    int32_t column = 1;
    int32_t row = 1;
};
LabelStartPosition& LastLabelStartPosition();

// What the font dialog offers and answers.
struct LabelFontChoice {
    std::string name;
    double size = 0;
    bool bold = false, italic = false, underline = false, strikethrough = false;
};
// Answers "Font Options" and "Text Color" without a window (tests); empty: the common dialogs.
using LabelFontChooser = std::function<std::optional<LabelFontChoice>(const LabelFontChoice& preset)>;
using LabelColourChooser = std::function<std::optional<QColor>(const QColor& preset)>;
void SetLabelFontChooser(LabelFontChooser chooser);
void SetLabelColourChooser(LabelColourChooser chooser);

// A count field: the spin steps up while below 99 and down while above 0.
class LabelCountField : public QSpinBox {
public:
    explicit LabelCountField(QWidget* parent);
    void stepBy(int steps) override;
};

// The white picture the sample label is drawn on, at its real size.
class LabelSamplePicture : public QWidget {
public:
    explicit LabelSamplePicture(QWidget* parent);
    rw::LabelTextFormat format{};
    WireLabelFrame frame;
    QColor textColour = Qt::black;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmApplyWireNumberLabels : public FormDialog {
public:
    explicit frmApplyWireNumberLabels(QWidget* parent = nullptr);
    ~frmApplyWireNumberLabels() override;

    void Setup();

    int32_t PRV_Cancel = 0;
    int32_t PRV_RetStartingColumn = 1;
    int32_t PRV_RetStartingRow = 1;

    // One shown cell of the entry grid.
    struct EntryCell {
        size_t entry = 0;
        QLabel* lblWireNumber = nullptr;
        QLineEdit* txtWireNumber = nullptr;
        LabelCountField* ctNEdit1 = nullptr;
    };

    std::array<QGroupBox*, 4> Picture1{}; // 1 "Wire Numbers", 2 "Label Preview", 3 "Options"
    QWidget* picEntries = nullptr;        // the cells' area inside Picture1(1)
    QScrollBar* VScroll1 = nullptr;
    std::vector<EntryCell> cells;
    LabelSamplePicture* picSample = nullptr;
    QLabel* lblSize = nullptr; // Label1(3)
    QLineEdit* txtSample = nullptr;
    QToolBar* ctToolBar1 = nullptr;
    std::array<QAction*, 6> toolItems{}; // 1 font, 2 colour, 3 left, 4 centre, 5 right
    std::array<QSpinBox*, 2> ctnStartingPosition{}; // 0 column, 1 row
    QLabel* lblTotals = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* HiTime1 = nullptr;

    const std::vector<LabelEntry>& entries() const { return entries_; }
    const rw::LabelTextFormat& currentFormat() const { return format_; }
    const rw::WireLabelPage& page() const { return page_; }
    int32_t gridColumns() const { return gridColumns_; }
    int32_t gridRows() const { return gridRows_; }
    // The cell showing entry `entry`, nullptr when it is not shown.
    EntryCell* cellOf(size_t entry);
    // What HiTime1 runs: the grid laid out again when the scroll value or
    // the fitting columns or rows changed.
    void relayOutEntries();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void done(int result) override;
    void activated() override;

private:
    void buildControls();
    void layOutControls();
    void makeCell(size_t entry, int32_t slot, const LabelEntryGrid& grid);
    void countChanged(size_t entry, int32_t value);
    void customTextChanged(size_t entry, const QString& text);
    void customTextLeft(size_t entry);
    void startPositionLeft(int index);
    int32_t drawSample(const rw::LabelTextFormat& format);
    void fontOptions();
    void textColour();
    void alignmentClicked(int32_t alignment);
    void showTotals();
    void okClicked();

    std::vector<LabelEntry> entries_;
    rw::WireLabelPage page_{};
    rw::LabelTextFormat format_{};
    int32_t gridColumns_ = 1, gridRows_ = 1;
    LabelEntryGrid shownGrid_{};
    int32_t shownScroll_ = -1;
    FormPlacement placement_;
    bool placed_ = false;
    bool filling_ = false;
};

} // namespace relaywright
