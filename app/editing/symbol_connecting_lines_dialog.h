#pragma once
// frmSymbolConnectingLines, "Set Symbol Connecting Wires and Wire Styles":
// one cell drawn with the stubs at its connection points; a press on a stub
// toggles it between solid and dashed (a double click leaves it as it was),
// the list at the end of each stub's leader line chooses its wire style. A
// wire cell shows its two stubs joined by the wire and one list for both.
// The rules and the layout are connecting_wires_layout.h.

#include "app/dialogs/form_dialog.h"
#include "app/editing/connecting_wires_layout.h"
#include "app/editing/line_sample.h"

#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace relaywright {

class frmSymbolConnectingLines : public FormDialog {
public:
    explicit frmSymbolConnectingLines(QWidget* parent = nullptr);

    // 0 set up; -1 rung or column below 1; -2 the cell holds neither a symbol
    // nor a wire (nothing is set up then).
    int32_t Setup(int32_t rung, int32_t plane, int32_t column);
    void reject() override;
    void ApplyColors() override;

    // True after Cancel or the close box, false after Ok.
    bool PRV_Cancel = true;

    std::array<QWidget*, 2> Picture1{};
    QLabel* picSymbol = nullptr;
    std::array<LineSample*, 7> picConnectingLine{}; // 1..6, each holding its Line1
    std::array<QComboBox*, 7> ctcomboWireStyles{};   // 1..6
    std::array<LineSample*, 7> lineWireStylePointer{};
    LineSample* lineLineSymbol = nullptr;
    QFrame* SSPanel1 = nullptr;
    std::array<QPushButton*, 2> Command1{};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAreas();
    void setUpWireCell(const rw::LADINDEX& cell);
    void setUpSymbolCell(const rw::LADINDEX& cell);
    void drawSymbolPicture();
    void placeStub(int32_t point, const QRect& place);
    void placeLine(LineSample& line, const QLine& segment);
    void toggleDashed(int32_t point);
    void chooseStyle(int32_t point);
    void showStubStyle(int32_t point);
    void showWire();
    void storeChoices();

    int32_t rung_ = 0, plane_ = 0, column_ = 0;
    bool wireCell_ = false;
    QRect symbolPlace_;
};

// Opens the dialog for the cell; Ok marks the diagram modified, clears undo
// and redo and redraws.
void ShowSymbolConnectingLinesDialog(int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
