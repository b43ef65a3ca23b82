/*
 * Builds the list of class types and their classes, draws it with small pictures and hands the
 * chosen class back through shared editor state. classPickerItems fixes the row order, and
 * classPicturePosition reads a picture number from kClassOrder by row alone, so the two must stay
 * in step. The constructor fills the rows before loadPictures, which draws one library symbol per
 * picture number into ImageList1; the delegate looks there at paint time. Row data holds the class
 * number, 0 for a header, and ok() refuses 0.
 */
#include "app/symbols/editor/class_picker.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/editing/library_file.h"
#include "app/files/paths.h"
#include "app/records/engine_codes.h"
#include "app/records/stored_records.h"
#include "app/symbols/editor/symbol_editor_model.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace relaywright {

namespace {

// One 3-character cell per list position: the picture shown there (blank none).
constexpr std::string_view kClassOrder =
    "    13 24 25 26 33 27 28 29 31 30 32 36 38    17 20 21 41 42 43 53 54    12    14 37    22    10 10 10 10 "
    "10    11 11 11    40 40 44 40    15 18 39 52    16 19    48 50    49    01 02 45    23 08 03 04 05 06 07 09    "
    "34 35    51 51";

constexpr int32_t kLastClassType = 21;
constexpr int32_t kLastClass = 73;
constexpr int kItemHeight = 50;
constexpr int kPictureSize = 50;
constexpr float kPictureZoom = 1.5F;
const QColor kHeaderGround(245, 245, 245);
const QColor kDarkBlue(0, 0, 128); // palette colour 1
constexpr int kDialogWidth = 6915 / kTwipsPerPixel - kFrameWidthAllowance;
constexpr int kDialogHeight = 8790 / kTwipsPerPixel - kFrameHeightAllowance;

// Types 12 and 13 are left out even when they have a name. Listing one more type inserts a header
// and its classes, which moves the later rows to other cells of kClassOrder.
bool isListedType(int32_t type)
{
    return type != 12 && type != 13 && !rw::le::trim(globalValues().classTypeName(type)).empty();
}

int32_t classTypeOf(int32_t classNumber)
{
    // The record starts zeroed, so a class the engine fills nothing in for yields type 0, which
    // matches none of the types from 1 up and stays out of the list.
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(classNumber, record);
    return record.ClassType;
}

std::string classNameOf(int32_t classNumber)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(classNumber, record);
    return rw::le::trim(std::string_view(record.ClassName, sizeof record.ClassName));
}

// Frame 1 of a shipped symbol as draw primitives (element 0 unused).
std::vector<StoredLadDraw> firstFramePrimitives(const rw::symlib::SymbolRecord& record)
{
    // The placeholder keeps front() valid in drawnPicture even when no object qualifies; the
    // primitive count passed there is then 0.
    std::vector<StoredLadDraw> primitives(1);
    for (size_t n = 1; n < record.objects.size(); ++n) {
        rw::DRAWINGOBJECT object{};
        CONVERTV11TODRAWINGOBJECTSTRUCTURE(record.objects[n], object, 0);
        if (object.GroupNumber == 1 && object.Flags == 0) primitives.push_back(PackDrawingObject(object));
    }
    return primitives;
}

QImage drawnPicture(const std::vector<StoredLadDraw>& primitives)
{
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kPictureSize, kPictureSize);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    constexpr int32_t kWhite = 0xFFFFFF;
    RECTANGLEFILLABS(static_cast<int32_t>(dc), 0, 0, kPictureSize, kPictureSize, kWhite, kWhite, 0, 1, 0);
    // Half the space left over by the scaled grid becomes the margin on both axes, which centres
    // the symbol in the square.
    const int origin = (kPictureSize - static_cast<int>(kSymbolGridUnits * kPictureZoom)) / 2;
    DRAWSYMBOLFROMDATA(static_cast<int32_t>(dc), kHorizontalPlane, primitives.front().data(), 1,
                       static_cast<int32_t>(primitives.size()) - 1, origin, origin, 0, 1, -1, 0, kPictureZoom, -1, -1,
                       nullptr, 1);
    // copy() detaches the pixels from the bitmap, which is deleted below. The previous object goes
    // back into the device context first, since GDI does not delete a bitmap that is still
    // selected.
    QImage picture = gdi::BitmapImage(bitmap)->copy();
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return picture;
}

// A selected item's picture merged with its ground: (not picture) or ground.
QImage mergePainted(const QImage& picture, const QColor& ground)
{
    QImage merged = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb g = ground.rgb();
    for (int y = 0; y < merged.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(merged.scanLine(y));
        // White paper becomes the ground and black lines become white: on dark blue 0xFF000080, a
        // pixel 0xFFFFFFFF inverts to 0 and gives 0xFF000080, while 0xFF000000 gives 0xFFFFFFFF.
        // The last OR restores the alpha byte that the inversion cleared.
        for (int x = 0; x < merged.width(); ++x) line[x] = (~line[x] | g) | 0xFF000000U;
    }
    return merged;
}

// Paints a row from its stored class number, the picture number of its position and the image in
// the picker's ImageList1. The list owns the delegate, which refers back to the picker, so the
// picker must outlive any painting.
class ClassItemDelegate : public QStyledItemDelegate {
public:
    ClassItemDelegate(frmClassTypes& picker, QListWidget& list) : QStyledItemDelegate(&list), picker_(picker) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int32_t picture = classPicturePosition(index.row());
        const bool header = index.data(Qt::UserRole).toInt() == 0;
        const bool selected = option.state & QStyle::State_Selected;
        // The ground follows the picture number, not the header flag, so an unselected class row
        // with a blank cell in kClassOrder gets the header ground.
        QColor ground = picture > 0 ? option.palette.color(QPalette::Base) : kHeaderGround;
        QColor text = header ? QColor(Qt::black) : kDarkBlue;
        if (selected && header) {
            ground = kHeaderGround;
            text = kDarkBlue;
        } else if (selected) {
            ground = kDarkBlue;
            text = option.palette.color(QPalette::HighlightedText);
        }
        const QRect item = option.rect;
        painter->fillRect(item, ground);
        // A picture that failed to load is missing from the map; the row then keeps its indent and
        // shows text only.
        if (auto found = picker_.ImageList1.find(picture); picture > 0 && found != picker_.ImageList1.end()) {
            const QImage shown = selected ? mergePainted(found->second, ground) : found->second;
            painter->drawImage(item.left() + 25, item.top() + 1, shown);
        }
        QRect textArea = item.adjusted(picture > 0 ? 80 : 10, 0, 0, 0);
        painter->setPen(text);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QPen dotted(text, 1, Qt::DotLine);
            painter->setPen(dotted);
            painter->drawRect(item.adjusted(0, 0, -1, -1));
        }
    }

private:
    frmClassTypes& picker_;
};

} // namespace

// Rows come out by type, then by class number, and kClassOrder is indexed by that order. A listed
// type without classes still gets its header row.
std::vector<ClassPickerItem> classPickerItems()
{
    std::vector<ClassPickerItem> items;
    for (int32_t type = 1; type <= kLastClassType; ++type) {
        if (!isListedType(type)) continue;
        items.push_back({" [" + rw::codepage::toUpper(rw::le::trim(globalValues().classTypeName(type))) + " CLASS] ", 0});
        for (int32_t j = 1; j <= kLastClass; ++j)
            if (classTypeOf(j) == type) items.push_back({"- " + classNameOf(j), j});
    }
    return items;
}

int32_t classPicturePosition(int32_t listPosition)
{
    // Cell k starts at character 3k: position 1 reads characters 3 to 5, " 13", and gives 13,
    // while position 0 reads blanks and gives 0. A negative position turns into a huge offset here
    // but is rejected before it is used.
    const size_t at = 3 * static_cast<size_t>(listPosition);
    if (listPosition < 0 || at + 3 > kClassOrder.size()) return 0;
    return static_cast<int32_t>(rw::le::trim(kClassOrder.substr(at, 3)).empty()
                                    ? 0
                                    : std::stoi(std::string(kClassOrder.substr(at, 3))));
}

std::map<int32_t, int32_t> classPictureClasses(const std::vector<ClassPickerItem>& items)
{
    std::map<int32_t, int32_t> classes;
    for (size_t k = 0; k < items.size(); ++k) {
        const int32_t picture = classPicturePosition(static_cast<int32_t>(k));
        // try_emplace keeps the first class for a repeated number: five cells hold 10, and the
        // first of those rows that is a class decides the picture for all of them.
        if (picture > 0 && items[k].classNumber > 0) classes.try_emplace(picture, items[k].classNumber);
    }
    return classes;
}

frmClassTypes::frmClassTypes(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmClassTypes");
    setWindowTitle(QStringLiteral("  Symbol Class"));
    setFixedSize(kDialogWidth, kDialogHeight);
    PRV_FormLoaded = 1;
    // Set before the dialog is shown, so leaving it by a way other than ok() counts as cancelled.
    symbolEditorShared().ClassPickerCanceled = true;

    Picture2 = new QFrame(this);
    Picture2->setObjectName("Picture2");
    Picture2->setGeometry(0, 0, kDialogWidth, kDialogHeight);
    Picture2->setAutoFillBackground(true);
    lstOwnerDraw = new QListWidget(Picture2);
    lstOwnerDraw->setObjectName("lstOwnerDraw");
    lstOwnerDraw->setGeometry(120 / kTwipsPerPixel, 120 / kTwipsPerPixel, kDialogWidth - 240 / kTwipsPerPixel,
                              kDialogHeight - 1200 / kTwipsPerPixel);
    lstOwnerDraw->setUniformItemSizes(true);
    lstOwnerDraw->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstOwnerDraw->setItemDelegate(new ClassItemDelegate(*this, *lstOwnerDraw));
    addOkCancelButtons(okButton, cancelButton, [this] { ok(); });
    okButton->setParent(Picture2);
    cancelButton->setParent(Picture2);
    // Drops whatever addOkCancelButtons connected from Cancel to this dialog, so a click runs
    // cancel() alone.
    disconnect(cancelButton, nullptr, this, nullptr);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    CenterButtonPair(*Picture2, *okButton, *cancelButton, 195 / kTwipsPerPixel,
                     300 / kTwipsPerPixel);

    const std::vector<ClassPickerItem> items = classPickerItems();
    for (const ClassPickerItem& entry : items) {
        auto* item = new QListWidgetItem(editorTextOf(entry.text), lstOwnerDraw);
        item->setData(Qt::UserRole, entry.classNumber);
    }
    loadPictures(items);
    const int32_t preselected = GetListIndexFromSymbolClassID(EditSymbolClass());
    // Row 0 is a header, so a class that is not in the list starts on row 1 instead.
    lstOwnerDraw->setCurrentRow(preselected >= 0 ? preselected : 1);
    connect(lstOwnerDraw, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Without this test a double click on a header would bring up the message from ok().
        if (item->data(Qt::UserRole).toInt() > 0) ok();
    });
    finishLoading();
    lstOwnerDraw->setFont(makeFont(ProgramFontName(), 10, 0));
    CenterFormOnScreen(*this);
}

frmClassTypes::~frmClassTypes() { PRV_FormLoaded = 0; }

void frmClassTypes::loadPictures(const std::vector<ClassPickerItem>& items)
{
    const std::string path =
        JoinPath(fromFileSystemPath(QCoreApplication::applicationDirPath().toStdString()),
                 "Symbol Libraries/All Symbols.SLB");
    LibraryFile file(path, "rb");
    if (!file) return;
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    if (error != 0) return;
    for (const auto& [picture, classNumber] : classPictureClasses(items)) {
        for (int32_t index = 1; index <= count; ++index) {
            if (entries[static_cast<size_t>(index)].symbolClass != classNumber) continue;
            DirectoryEntry entry;
            std::vector<uint8_t> bytes;
            ReadLibrarySymbolBytes(file.get(), index, entry, bytes, error);
            const auto record = error == 0 ? rw::symlib::decodeRecord(bytes) : std::nullopt;
            if (record) ImageList1[picture] = drawnPicture(firstFramePrimitives(*record));
            // Only the first symbol of the class is tried; if reading or decoding it fails, this
            // picture stays missing and the search does not go on to the next symbol.
            break;
        }
    }
}

int32_t frmClassTypes::GetListIndexFromSymbolClassID(int32_t class_number) const
{
    // Header rows store 0, so the test for a positive number keeps class 0 from matching the first
    // header.
    for (int row = 0; row < lstOwnerDraw->count(); ++row)
        if (lstOwnerDraw->item(row)->data(Qt::UserRole).toInt() == class_number && class_number > 0) return row;
    return -1;
}

void frmClassTypes::ApplyColors()
{
    FormDialog::ApplyColors();
    QPalette colours = Picture2->palette();
    colours.setColor(QPalette::Window, InterfaceColor(0));
    Picture2->setPalette(colours);
}

void frmClassTypes::activated() { lstOwnerDraw->setFocus(); }

void frmClassTypes::ok()
{
    const QListWidgetItem* item = lstOwnerDraw->currentItem();
    // No current row counts as 0, the same as a header, so both are refused with the message and
    // the dialog stays open.
    const int32_t classNumber = item ? item->data(Qt::UserRole).toInt() : 0;
    if (classNumber <= 0) {
        ShowMessageBoxSimple("Not a selection", msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
        lstOwnerDraw->setFocus();
        return;
    }
    EditSymbolClass() = classNumber;
    EditSymbolClassType() = GETCLASSTYPE(classNumber);
    symbolEditorShared().ClassPickerCanceled = false;
    accept();
}

void frmClassTypes::cancel()
{
    symbolEditorShared().ClassPickerCanceled = true;
    reject();
}

} // namespace relaywright
