#pragma once
// frmClassTypes ("  Symbol Class"): the symbol classes grouped under their
// class types, each with a small picture, from which a new symbol's class is
// chosen. Ok (or a double click on a class) sets EditSymbolClass and
// EditSymbolClassType and clears ClassPickerCanceled; Cancel and the close
// box leave it set and the class unchanged.
//
// Pictures: the class-order string gives each list position a picture
// number; picture n is the first frame of the first symbol of the shipped
// standard library whose class is the first class the string numbers n.

#include "app/dialogs/form_dialog.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QFrame;

namespace relaywright {

struct ClassPickerItem {
    std::string text;        // a header's ends in a blank
    int32_t classNumber = 0; // 0 for a header
};
// Class types 1..21 but 12, 13 and nameless ones, each a header and its classes.
std::vector<ClassPickerItem> classPickerItems();
// The picture number of list position k (from 0); 0 none.
int32_t classPicturePosition(int32_t listPosition);
// Picture number -> the class it shows, for the list `items`.
std::map<int32_t, int32_t> classPictureClasses(const std::vector<ClassPickerItem>& items);

class frmClassTypes : public FormDialog {
public:
    explicit frmClassTypes(QWidget* parent = nullptr);
    ~frmClassTypes() override;

    // The list position whose item is the class; -1 none.
    int32_t GetListIndexFromSymbolClassID(int32_t class_number) const;
    void ApplyColors() override;

    int32_t PRV_FormLoaded = 0;
    QFrame* Picture2 = nullptr;
    QListWidget* lstOwnerDraw = nullptr;
    QPushButton* okButton = nullptr;     // Command1(0)
    QPushButton* cancelButton = nullptr; // Command1(1)
    // Picture number -> 50 x 50 picture (ImageList1).
    std::map<int32_t, QImage> ImageList1;

protected:
    void activated() override;

private:
    void loadPictures(const std::vector<ClassPickerItem>& items);
    void ok();
    void cancel();
};

} // namespace relaywright
