#pragma once
// frmCreateLibrary: File > "New Library..." and "Rename Library..." of the
// library window. It lists the libraries of the library folder, refuses a
// file name or library name that is taken, creates or renames the library
// and has the library window load the result. The duplicate tests compare
// whole names (the list may show them shortened); a rename skips the
// library's own line, so only the case of its own name may change.

#include "app/dialogs/form_dialog.h"
#include "app/symbols/symbol_library_loading.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace relaywright {

// Why a new or renamed library is refused ("" accepted): the message and
// which box gets the focus (0 file name, 1 description).
struct LibraryNameCheck {
    std::string message;
    int32_t focusBox = 0;
};
// `ownFileName` is the file of the library renamed ("" when creating).
LibraryNameCheck checkLibraryNames(std::string fileName, const std::string& description,
                                   const std::vector<ListedLibrary>& listed, const std::string& ownFileName);

class frmCreateLibrary : public FormDialog {
public:
    explicit frmCreateLibrary(QWidget* parent = nullptr);

    // 1: rename the library shown (its file name without extension and its
    // name); anything else: create a new one (the texts are not used).
    void Setup(int32_t setup_type, const std::string& file_name, const std::string& lib_description);

    std::array<QGroupBox*, 2> SSFrame1{};
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QListWidget* ctlistLibraries = nullptr;
    std::array<QPushButton*, 2> Command1{}; // "Ok", "Cancel"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLibraryList();
    void proposeFileName();
    void okClicked();
    bool fileNameKey(const QString& typed);
    void refuse(const std::string& message, QLineEdit* box);

    int32_t setupType_ = 0;
    std::vector<ListedLibrary> listed_;
};

} // namespace relaywright
