#pragma once
// frmAbout: the About box of the Help menu. A white panel with the logo, the
// title, the project line, and a frame holding the version line, the engine
// version line and the rights lines; "Ok" closes it.

#include "app/dialogs/form_dialog.h"

#include <array>
#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace relaywright {

struct ProgramVersion;

// "DLL Version " + the first two digits of the engine version, ".", its last two.
std::string dllVersionLine(int32_t engineVersion);
// "The Relaywright, Version " + major.minor.revision.
std::string aboutVersionLine(const ProgramVersion& version);

class frmAbout : public FormDialog {
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // setup_type: 0 from the Help menu.
    void Setup(int32_t setup_type);
    void ApplyColors() override;

    int32_t PRV_FormLoaded = 0;

    // The controls (tests).
    QLabel& Picture2() const { return *logo_; }
    QLabel& Label1(int index) const;
    QLabel& SSPanel1(int index) const { return index == 0 ? *versionPanel_ : *enginePanel_; }
    QFrame& SSFrame1() const { return *frame_; }
    QPushButton& Command1() const { return *okButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    QWidget* panel_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* projectLine_ = nullptr;
    QFrame* frame_ = nullptr;
    QLabel* versionPanel_ = nullptr;
    QLabel* enginePanel_ = nullptr;
    QLabel* rights_ = nullptr;
    QFrame* line_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace relaywright
