#pragma once
// frmSetup, "Environment Options": the program-wide preferences that are no
// part of a diagram, on four pages (General, Snap To Grid, Colors, Mouse).
// It fills itself from the program's settings values and the engine when it
// loads and applies everything at "Ok", in the order the form keeps, except:
// - a colour scheme chosen in the list shows at once everywhere; "Cancel"
//   and the close box put the scheme of before back;
// - the convert-to-scheme-colours box takes effect at once and stays.
// It writes no file: the settings are written at exit.

#include "app/dialogs/form_dialog.h"
#include "app/records/colour_scheme_record.h"

#include <array>
#include <cstdint>
#include <string>

#include <QPixmap>
#include <QSpinBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

// A number box with spin arrows: typing may go anywhere in 0..99999; Enter
// and leaving the box hold the value to its range, and the arrows step by 1
// within it.
class RangedSpinBox : public QSpinBox {
public:
    RangedSpinBox(int minimum, int maximum, QWidget* parent);
    int heldValue() const; // the value held to the range
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int least_, most_;
};

class frmSetup : public FormDialog {
public:
    explicit frmSetup(QWidget* parent = nullptr);

    // The pages: 0 General, 1 Snap To Grid, 2 Colors, 3 Mouse.
    void selectPage(int index);

    // ---- Controls, by the form's names.
    std::array<QPushButton*, 4> Option1{};
    std::array<QWidget*, 4> Picture2{};
    std::array<QRadioButton*, 2> ctoptPowerSwitchLabel{}, ctoptPowerIndLight{};
    std::array<QRadioButton*, 2> ctoptConnected{}, ctoptNotConnected{};
    std::array<QLabel*, 4> Image1{}; // the crossover pictures beside the four buttons
    std::array<QRadioButton*, 2> ctoptLoadDiagram{};
    QLineEdit* txtFileNameExtension = nullptr;
    QCheckBox* ctchkAutoSaveEnabled = nullptr;
    RangedSpinBox* ctneditMinutes = nullptr;
    std::array<RangedSpinBox*, 2> ctneditSnapSpacing{}; // 0 height, 1 width
    QPushButton* Command4 = nullptr;                    // "Change Grid Color..."
    QLabel* Picture1 = nullptr;                         // the grid sample
    QComboBox* ctcomboSchemes = nullptr;
    QCheckBox* ctcheckConvertToSchemeColors = nullptr;
    QCheckBox* ctchkReverseMouseWheel = nullptr;
    QCheckBox* ctchkActiveCursor = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The snap grid as the dialog holds it.
    int32_t snapSpacingX() const { return snapX_; }
    int32_t snapSpacingY() const { return snapY_; }
    int32_t snapColour() const { return snapColour_; }
    // The stored "unavailable" (index 4) and "available" (5) pictures of the gap.
    const QPixmap& gapPicture(bool available) const { return available ? gapAvailable_ : gapUnavailable_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralPage(QWidget& page);
    void buildSnapPage(QWidget& page);
    void buildColorsPage(QWidget& page);
    void buildMousePage(QWidget& page);
    void loadValues();
    void layOutTabs();

    void applyCrossoverRule();
    void spacingEntered(int box);
    void changeGridColour();
    void drawGridSample();
    void schemeChosen();
    void convertToggled(bool checked);
    // False (message shown, the old extension put back) when the box holds
    // no valid extension.
    bool extensionAccepted();
    void okClicked();
    // The scheme in entry 0, the engine, the windows and the library.
    void showScheme(const ColorScheme& scheme);

    ColorScheme working_, saved_;
    int32_t snapX_ = 0, snapY_ = 0, snapColour_ = 0;
    QPixmap gapAvailable_, gapUnavailable_;
    QWidget* tabStrip_ = nullptr;
    bool couplingStyles_ = false; // the crossover rule runs
    bool loading_ = true;         // the convert box's tag: its handler waits
    bool schemeRestored_ = false;
};

// The Options command "Environment Options...": the selection cleared, the
// main window disabled while the form loads, the form shown modally, the
// focus back on the main window.
void ShowEnvironmentOptions();

} // namespace relaywright
