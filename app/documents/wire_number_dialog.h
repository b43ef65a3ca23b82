#pragma once
// frmGenerateWireNumbers (" Generate Wire Numbers"): the user chooses how
// wires that meet at a connection point are numbered, the number format, a
// prefix and suffix with a separator and the starting value, and sees a
// sample; "Generate" records an undo step (kind 19) and lets the engine
// number the wires (GENERATEWIRENUMBERS), empties the wire-number label
// counts and redraws. The choices are written to "Wire Number Generator"
// whenever the dialog closes, whichever way. It has no Setup and no results.
//
// Mend: Generate also marks the diagram modified, as every edit does. As in
// the page dialog, connection option 0 takes the focus on the first
// activation only, so the base keeps it after the invalid-base message.
//
// ShowGenerateWireNumbers is the main window's command 204 (Ctrl+U).

#include "app/dialogs/form_dialog.h"
#include "app/documents/wire_number_rules.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

inline constexpr int32_t kUndoGenerateWireNumbers = 19;

class frmGenerateWireNumbers : public FormDialog {
public:
    explicit frmGenerateWireNumbers(QWidget* parent = nullptr);

    // The choices the controls hold.
    WireNumberChoices choices() const;

    // The form's controls.
    std::array<QRadioButton*, 2> ctoptConnectionType;
    std::array<QRadioButton*, 2> ctoptOneWireExtraLabels;
    std::array<QLabel*, 3> picConnectionType;
    QComboBox* ctcomboFormatTypes;
    QComboBox* ctcomboSeparator;
    QLineEdit *txtPrefix, *txtBase, *txtSuffix;
    QLabel *lblBase, *lblSample;
    QPushButton *cmdGenerate, *cmdCancel;

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void loadChoices();
    void formatChosen();
    void showExtraLabelsPicture();
    void refreshSample();
    void generateClicked();

    bool loading_ = true;
    bool activatedOnce_ = false;
};

// Command 204: the dialog, modally, over the main window.
void ShowGenerateWireNumbers();

} // namespace relaywright
