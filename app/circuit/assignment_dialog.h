#pragma once
// frmAssignment: the modal dialog that links one clicked child symbol to a
// parent chosen from a list of every fitting symbol of the diagram (contact
// assignment, associated reaction, switch, breaker and common-point
// grouping). It makes its link through LinkParentAndChild, as an
// assignment-mode click does; the lists come from assignment_dialog_rules.

#include "app/circuit/assignment_dialog_rules.h"
#include "app/dialogs/form_dialog.h"

#include <QSpinBox>

#include <array>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace relaywright {

// A delay field: typing may go beyond the limit (the dialog refuses it on
// leaving), the arrows step by 1 between 0 and the limit.
class DelaySpinField : public QSpinBox {
public:
    DelaySpinField(int limit, QWidget* parent);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int limit_;
};

class frmAssignment : public FormDialog {
public:
    explicit frmAssignment(QWidget* parent = nullptr);
    ~frmAssignment() override;

    int32_t PRV_SetType = 0;
    int32_t PRV_FormLoaded = 1;
    int32_t HelpContextID = 0;

    void Setup(int32_t rung, int32_t plane, int32_t column, int32_t childClassType, int32_t childClass,
               int32_t setType);
    void SetTabRow(int32_t childClassType, int32_t childClass, int32_t setType);
    void LoadListBox(int32_t groupIndex, int32_t setType);
    void SetDelayOnFrameEnableStatus(bool enabled);
    void SetDelayOffFrameEnableStatus(bool enabled);
    void SetReactionTypeFrameEnableStatus(bool enabled, int32_t option);
    void SetReactionTypeFrameVisibleStatus(bool visible, int32_t kind);
    // 1 the activation fields, any other value the deactivation fields: all 0, the first focused.
    void ClearDelayProcedure(int32_t which);

    // Tests reach the controls and the candidates.
    QComboBox* groupCombo() const { return cboGroup_; }
    QTreeWidget* list() const { return list_; }
    QLabel* countPanel() const { return lblCount_; }
    QLabel* currentAssignment() const { return lblCurrent_; }
    QGroupBox* reactionFrame() const { return fraReaction_; }
    QRadioButton* option(int i) const { return options_[static_cast<size_t>(i)]; }
    QGroupBox* onFrame() const { return fraOn_; }
    QGroupBox* offFrame() const { return fraOff_; }
    DelaySpinField* onField(int i) const { return onFields_[static_cast<size_t>(i)]; }
    DelaySpinField* offField(int i) const { return offFields_[static_cast<size_t>(i)]; }
    QCheckBox* manualReset() const { return chkManualReset_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    const std::vector<AssignmentCandidate>& candidates() const { return candidates_; }
    // Active help's index for the widget under the pointer (-1 while hidden).
    int32_t helpTopicAt(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void activated() override;

private:
    using Fields = std::array<DelaySpinField*, 4>;
    QGroupBox* makeDelayFrame(const char* title, Fields& fields, QPushButton*& clear, QLabel*& heading);
    void arrangeLayout(int32_t selectedClass);
    void placeOptions();
    std::string groupName() const;
    int32_t selectedRow() const;
    void selectRow(int32_t row);
    void setOption(int32_t option);
    void followManualReset();
    void rowClicked();
    void optionToggled(int index, bool on);
    void groupChosen(int index);
    void manualResetClicked(bool ticked);
    void ok();
    void focusAfter(DelaySpinField* field);
    bool refuseOutOfRange(DelaySpinField* field);
    int fieldIndex(const QObject* field, bool* activation = nullptr) const;

    QLabel *lblCurrentCaption_ = nullptr, *lblCurrent_ = nullptr, *lblGroupCaption_ = nullptr, *lblCount_ = nullptr;
    QComboBox* cboGroup_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QGroupBox *fraReaction_ = nullptr, *fraOn_ = nullptr, *fraOff_ = nullptr;
    std::array<QRadioButton*, 2> options_{};
    QButtonGroup* optionGroup_ = nullptr;
    Fields onFields_{}, offFields_{};
    QLabel *onHeading_ = nullptr, *offHeading_ = nullptr;
    QPushButton *onClear_ = nullptr, *offClear_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
    QCheckBox* chkManualReset_ = nullptr;

    AssignmentChild child_;
    AssignmentDialogKind kind_ = AssignmentDialogKind::ContactAssignment;
    CellPosition currentParent_;
    int32_t assignmentIndex_ = 0;
    float childOffDelay_ = 0.0f;
    std::vector<AssignmentGroup> groups_;
    std::vector<AssignmentCandidate> candidates_;
    std::array<int, 4> savedOn_{}, savedOff_{};
    bool loadingList_ = false, checking_ = false;
};

// Loads the dialog, runs Setup and SetTabRow, shows it modally and releases it.
void ShowAssignmentForm(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t symbolClass,
                          int32_t setType);

} // namespace relaywright
