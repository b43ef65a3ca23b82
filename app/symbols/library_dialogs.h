#pragma once
// The small dialogs of the library window's menus: the class colour legend
// (frmColorDescriptions) and the library chooser (frmSymbolLibraryBrowse),
// which may look into another folder than the window's.

#include "app/dialogs/form_dialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace relaywright {

// The legend's rows from top to bottom: class type and caption.
struct LegendRow {
    int32_t classType;
    const char* caption;
};
inline constexpr std::array<LegendRow, 13> kLegendRows{{
    {12, "  System Symbol"},
    {1, "  Inactive"},
    {2, "  Switch"},
    {10, "  Contact"},
    {3, "  Horn/Buzzer"},
    {4, "  Indicator Light"},
    {7, "  Relay Coil"},
    {18, "  Motor"},
    {14, "  Pushbutton Control Head"},
    {19, "  Multi-Position Switch Control Head"},
    {5, "  Common Point"},
    {20, "  Counter"},
    {21, "  Phase Monitors"},
}};

class frmColorDescriptions : public FormDialog {
public:
    explicit frmColorDescriptions(QWidget* parent = nullptr);
    void ApplyColors() override;

    std::array<QWidget*, kLegendRows.size()> Shape1{};
    std::array<QLabel*, kLegendRows.size()> SSPanel1{};
    QPushButton* Command1 = nullptr;
};

// The program's file browser asking for a folder ("Library Path", folders
// only) from `start`, owned by `owner`: the trimmed folder, nothing when
// cancelled.
std::optional<std::string> BrowseForLibraryFolder(QWidget* owner, const std::string& start);

class frmSymbolLibraryBrowse : public FormDialog {
public:
    explicit frmSymbolLibraryBrowse(QWidget* parent = nullptr);

    // Lists the libraries of `library_path` (blank: the library folder).
    void Setup(const std::string& library_path);

    // Both empty unless "Ok" was chosen.
    std::string PRV_RetLibraryPath;
    std::string PRV_RetLibraryName; // the library's file name

    QLabel* lblPath = nullptr;
    QListWidget* ctlistLibraries = nullptr;
    QLabel* lblSelection = nullptr;
    std::array<QPushButton*, 3> Command1{}; // "Ok", "Cancel", "Set Library Path..."

protected:
    void activated() override;

private:
    void showFolder(const std::string& folder);
    void choose();
    void changeFolder();

    std::string folder_;
};

} // namespace relaywright
