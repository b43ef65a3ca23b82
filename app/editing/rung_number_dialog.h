#pragma once
// frmSetRungNumber, "Rung Number Options": the start number of one
// rung-number cell (automatic, or a number up to 98000 kept in the cell's
// property 1) and the diagram's one rung-number font size and justification.
//
// Mend: Ok changes the diagram, so it marks it modified and clears undo and
// redo (a later Undo would otherwise revert it with the edit before); Cancel
// and the close box change nothing.

#include "app/dialogs/form_dialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

inline constexpr int32_t kMaximumRungNumber = 98000;
inline constexpr std::string_view kRungNumberAutoText = " <Auto>";
inline constexpr std::string_view kRungNumberTooLargeMessage = "The maximum number allowed is 98000.";

// The number typed into the text box (digits only); none for an empty text.
std::optional<int32_t> typedRungNumber(std::string_view text);

class frmSetRungNumber : public FormDialog {
public:
    explicit frmSetRungNumber(QWidget* parent = nullptr);

    // Reads the cell's start number: a number selects "Specific Number".
    void Setup(int32_t rung, int32_t plane, int32_t column);

    std::array<QRadioButton*, 2> ctOption1{}; // Auto, Specific Number
    QLineEdit* Text1 = nullptr;
    QComboBox* ctcmbTextSize = nullptr;
    std::array<QRadioButton*, 2> ctOption2{}; // Left, Right Justified
    std::array<QPushButton*, 2> Command1{};   // Ok, "Cancel"

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseSpecific(bool specific);
    // False (message shown, text selected, focus kept) for a number above 98000.
    bool acceptTypedNumber();
    void okClicked();

    int32_t rung_ = 0, plane_ = 0, column_ = 0;
};

// Context-menu command 161 on a rung-number cell.
void ShowRungNumberOptions(int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
