#pragma once
// frmDelaySetting: the modal dialog that edits the two delays of one relay
// or switch cell. It reads the cell in Setup and writes it itself on "Ok".

#include "app/circuit/delay_setting_kinds.h"
#include "app/circuit/delay_time.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmDelaySetting : public QDialog {
public:
    explicit frmDelaySetting(QWidget* parent = nullptr);

    void Setup(int32_t kind, int32_t rung, int32_t plane, int32_t column);
    void SetDelayProcedure(int32_t rung, int32_t plane, int32_t column);
    // 1 the ON fields, any other value the OFF fields: all "0", the first focused.
    void ClearDelayProcedure(int32_t which);

    // Tests reach the controls.
    QLineEdit* onField(int i) const { return onFields_[i]; }
    QLineEdit* offField(int i) const { return offFields_[i]; }
    QGroupBox* onFrame() const { return onFrame_; }
    QGroupBox* offFrame() const { return offFrame_; }
    QGroupBox* optionsFrame() const { return optionsFrame_; }
    QRadioButton* option(int i) const { return options_[i]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* pictureBox() const { return pictureBox_; }
    QLabel* onExplanation() const { return onExplanation_; }
    QLabel* offExplanation() const { return offExplanation_; }
    int32_t picture() const { return picture_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using Fields = std::array<QLineEdit*, 4>;
    QGroupBox* makeFrame(Fields& fields, QPushButton*& clear);
    // Every control at its place for the kind; the form takes its size.
    void placeControls(const DelayFormGeometry& geometry);
    // "Ok" and "Cancel" centred at the bottom of the client area.
    void placeButtons();
    void showPicture(int32_t picture);
    void fillFields(const Fields& fields, const DelayParts& parts);
    DelayParts readFields(const Fields& fields) const;
    void optionClicked(int index);
    void focusAfter(QLineEdit* field);
    // False (message shown, value restored) when the field is over its limit.
    bool acceptFieldValue(QLineEdit* field);

    Fields onFields_{}, offFields_{};
    QGroupBox *onFrame_ = nullptr, *offFrame_ = nullptr, *optionsFrame_ = nullptr;
    QLabel *onExplanation_ = nullptr, *offExplanation_ = nullptr, *offHeading_ = nullptr, *pictureBox_ = nullptr;
    QPushButton *onClear_ = nullptr, *offClear_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
    std::array<QRadioButton*, 2> options_{};
    int32_t kind_ = 0, rung_ = 0, plane_ = 0, column_ = 0, picture_ = 0;
    QString savedValue_;
    bool checking_ = false;
};

// Loads the dialog, prepares it for the cell and shows it modally.
void ShowDelaySettingDialog(int32_t kind, int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
