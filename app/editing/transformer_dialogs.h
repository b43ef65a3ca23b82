#pragma once
// The transformer's dialogs of its context menu, each showing the windings
// (winding_pictures.h) as transformer_windings.h lays them out:
// - frmXfmrWireStyles ("Change The Wire Colors..."): one wire-colour list per
//   connection, stored in the wire-style bytes (points 5 and 6) of the
//   transformer's three cells;
// - frmXfmrConnectionLabels ("Edit Connection Labels..."): the seven
//   two-character connection labels;
// - frmXfmrColorPalette: the three power-flow colours of the secondary (its
//   opener is ChangeXfmrPowerFlowColors, power_points.h).
// The openers take any of the transformer's three cells. Ok changes the
// diagram, so it marks it modified and clears undo and redo; Cancel and the
// close box change nothing.

#include "app/dialogs/form_dialog.h"
#include "app/editing/line_sample.h"

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

// The seven labels, index 1..7 (0 unused).
using XfmrLabels = std::array<std::string, 8>;

// What the three dialogs share: a background in interface colour 0, a white
// panel holding the two winding pictures, "Ok" and "Cancel" centred at the
// bottom; Cancel and the close box set Form_Canceled.
class XfmrDialogFrame : public FormDialog {
public:
    void reject() override;

    bool Form_Canceled = false;
    std::array<QPushButton*, 2> Command1{};
    std::array<QLabel*, 2> picLoadPicture{};

protected:
    // The client area is `clientSize`.
    XfmrDialogFrame(QWidget* parent, QSize clientSize);
    QWidget* background() const { return background_; }
    QWidget* panel() const { return panel_; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFrame();
    QWidget* background_ = nullptr;
    QWidget* panel_ = nullptr;
};

class frmXfmrWireStyles : public XfmrDialogFrame {
public:
    explicit frmXfmrWireStyles(QWidget* parent = nullptr);

    void Setup(int32_t rung, int32_t plane, int32_t column, const XfmrLabels& xfmr_label);

    QWidget* Picture2 = nullptr;
    QWidget* picFrame = nullptr;
    std::array<QComboBox*, 6> ctcomboWireStyles{};
    std::array<LineSample*, 6> picLine{};
    std::array<QLineEdit*, 8> txtConnection{}; // 1..7

protected:
    void activated() override;

private:
    void layOut(int32_t secondaryShift);
    void showListChoice(int32_t n);
    void storeColours();
    std::array<bool, 6> inUse_{}; // the lists' Tag "1"
    int32_t rung_ = 0, plane_ = 0, column_ = 0;
};

class frmXfmrConnectionLabels : public XfmrDialogFrame {
public:
    explicit frmXfmrConnectionLabels(QWidget* parent = nullptr);

    void Setup(int32_t xfmr_style, int32_t xfmr_primarywindingtype, const XfmrLabels& xfmr_label);
    void done(int result) override;

    // PRV_Label1..PRV_Label7: the texts of the boxes as typed, after the form closed.
    XfmrLabels PRV_Label;

    QWidget* Picture1 = nullptr;
    QWidget* picFrame = nullptr;
    std::array<QLineEdit*, 8> Text1{}; // 1..7
    QWidget* Shape2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter in box n: the next shown box after it, else "Ok".
    void focusAfter(int32_t n);
};

class frmXfmrColorPalette : public XfmrDialogFrame {
public:
    explicit frmXfmrColorPalette(QWidget* parent = nullptr);

    void Setup(const std::string& caption, int32_t color0, int32_t color1, int32_t color2, int32_t xfmr_style,
               int32_t xfmr_primarywindingtype);

    int32_t Ret_FlowColor1 = 0, Ret_FlowColor2 = 0, Ret_FlowColor3 = 0;

    QWidget* Picture2 = nullptr;
    QWidget* picContainer = nullptr;
    std::array<QWidget*, 3> Picture3{};
    std::array<QLabel*, 3> Label1{};
    std::array<QPushButton*, 3> cmdChange{};

protected:
    void activated() override;

private:
    int32_t& flowColour(int32_t n);
    void changeColour(int32_t n);
    void showSwatch(int32_t n);
};

// Opens the wire colours dialog for the transformer that owns the cell.
void ShowXfmrWireStylesDialog(int32_t rung, int32_t plane, int32_t column);
// Opens the connection labels dialog for the transformer that owns the cell.
void ShowXfmrConnectionLabelsDialog(int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
