#pragma once
// frmDiagramOptions, "  Ladder Diagram Options": the diagram's text layout
// (previewed live in the diagram windows, put back by "Cancel" and the close
// box with the modified flag), its three text styles at zoom 100 and its
// legend (legend_page.h), on three pages chosen by a row of radio buttons.
// Everything but the layout reaches the engine at "Ok" only
// (ApplyDiagramOptions): font names enter the diagram's font table there too.

#include "app/dialogs/form_dialog.h"
#include "app/options/diagram_options_rules.h"

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace relaywright {

class ColourSwatch;
class LegendPage;

class frmDiagramOptions : public FormDialog {
public:
    explicit frmDiagramOptions(QWidget* parent = nullptr);

    // Fills the dialog from the engine and shows page tab_num (0 Text
    // Layout, 1 Fonts, 2 Legend).
    void Setup(int32_t tab_num);
    void selectPage(int index);
    int currentPage() const;

    bool PRV_Canceled = false;
    int32_t PRV_FormLoaded = 0;

    // ---- Controls.
    std::array<QRadioButton*, 3> optTab{};
    std::array<QWidget*, 3> page{};
    std::array<QRadioButton*, 2> ctradioLayout{}; // 0 minimum, 1 maximum
    std::array<QGroupBox*, 3> fraTextSet{};
    std::array<QComboBox*, 3> ctcmbTextFont{};
    std::array<QComboBox*, 3> ctcmbTextSize{};
    std::array<ColourSwatch*, 3> lblDiagramTextColorBox{};
    std::array<QCheckBox*, 3> ctcheckPropertiesFontBold{}, ctcheckPropertiesFontItalic{},
        ctcheckPropertiesFontUnderline{};
    std::array<QLabel*, 3> SSPanel3{};
    LegendPage* legendPage = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The user's changes to a set.
    void fontChosen(int set);
    void styleChanged(int set);
    void colourBoxClicked(int set);

    // The working values as "Ok" would store them.
    const DiagramOptionsValues& values() const { return values_; }
    const std::array<std::string, 3>& fontNames() const { return fontNames_; }
    bool changed() const { return values_.changed; }

    void done(int result) override;

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayoutPage(QWidget& layout);
    void buildFontsPage(QWidget& fonts);
    void fillSet(int set);
    void fillSizeList(int set, const std::string& fontName);
    void storeSet(int set);
    void drawSamples();
    void layoutChosen(int layout);
    void markChanged();
    void okClicked();

    DiagramOptionsValues values_;
    std::array<std::string, 3> fontNames_; // a set's font once stored; "" untouched
    int32_t keptLayout_ = 0;
    int32_t keptModified_ = 0;
    QWidget* tabRow_ = nullptr;
    bool filling_ = false;
};

// The Options command "Ladder Diagram Options..." (page 0) and the "Edit
// The Legend" button (page 2): the selection cleared, the form shown
// modally, the focus back on the main window.
void ShowDiagramOptions(int32_t tab);

} // namespace relaywright
