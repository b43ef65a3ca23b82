#pragma once
// frmPanelButtonAssignment, one dialog in two modes. As the "Panel Button
// Editor" (SetupPanelButton) it edits the label and up to ten actions of one
// of the 20 panel buttons and stores them in the engine's record itself. In
// link mode (SetupWorkbookAction) it edits a workbook action link's label and
// actions and hands them back as texts (PRV_RetString, PRV_RetButtonLabel);
// the caller owns the link. Both pick operable symbols from a list, an
// action from the drop-down and collect the actions in an ordered list; a
// pushbutton head action stands alone. Entries whose cell lies outside the
// diagram or now holds a symbol of another family are left out and not
// stored again. Its place and size are kept in section "Action Assignment".

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_placement.h"
#include "shared/records/panel.h"

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace relaywright {

class frmPanelButtonAssignment : public FormDialog {
public:
    explicit frmPanelButtonAssignment(QWidget* parent = nullptr);
    ~frmPanelButtonAssignment() override;

    void SetupPanelButton(int32_t button);
    // `actions` as the link's data text reads (ParseActionLinkData); an
    // existing link offers "Delete Link".
    void SetupWorkbookAction(const std::string& actionLabel, const rw::PBASSIGNMENT& actions, bool existingLink);
    void ApplyColors() override;

    // 0 Ok, 1 Cancel or the close box, 2 Clear or Delete Link.
    int32_t PRV_RetButtonIndex = 1;
    std::string PRV_RetString;      // link mode: the action groups joined by ","
    std::string PRV_RetButtonLabel; // link mode: the label, trimmed

    QLabel* labelButtonText = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QGroupBox*, 2> SSFrame1{};
    std::array<QTreeWidget*, 2> ctList1{}; // 0 the symbols, 1 the actions
    QLabel* labelActions = nullptr;
    QComboBox* ctcomboActions = nullptr;
    QPushButton* cmdAddActions = nullptr;
    std::array<QPushButton*, 3> Command3{}; // "Delete Item", "Move Item Up", "Move Item Down"
    std::array<QPushButton*, 3> Command1{}; // "Ok", "Cancel", "Clear" / "Delete Link"

    // "Add Action To List Below": false when refused (the message was shown).
    bool addAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void listRecord(const rw::PBASSIGNMENT& record);
    void ok();
    void clearOrDeleteLink();
    void deleteItem();
    void moveItem(int step);
    void updateItemButtons();
    void choicesChanged();

    enum class Mode { PanelButton = 1, Link = 2 } mode_ = Mode::PanelButton;
    int32_t button_ = 0;
    KeptFormPlacement placement_{*this, kOutsideSizePlacement};
};

// Opens the Panel Button Editor for button 0..19 modally.
void ShowPanelButtonEditor(int32_t button);

// Link mode for the document's action links: the label and the link's parsed
// actions in; which button closed it (0 Ok, 1 Cancel, 2 Delete Link), the
// action groups and the trimmed label out.
struct ActionLinkEdit {
    int32_t button = 1;
    std::string actions;
    std::string label;
};
ActionLinkEdit EditWorkbookActionLink(const std::string& label, const rw::PBASSIGNMENT& actions, bool existingLink);

} // namespace relaywright
