/*
 * Puts pictures and text frames into a document's edited text, changes their size and attributes
 * through two modal dialogs, and draws helper lines around frames and cells. The insert and edit
 * commands first ask editableContent for a document that may change, then work on a cursor copied
 * from the pane, and where the caret has to move they hand that cursor back. A picture goes from
 * file bytes to decoded image to kept bytes to a named resource, and the text itself holds only
 * the name and a size. Each dialog is filled by Setup, run with exec, and read through its PRV_
 * fields only when PRV_Ok is set. The saving and size modes live in the settings file and are
 * shared by insertion and the picture dialog.
 */
#include "app/documents/document_objects.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/documents/document_content.h"
#include "app/documents/document_files.h"
#include "app/documents/document_page.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_pictures.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/settings/settings_ini.h"
#include "app/text/text_utils.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace relaywright {

namespace {

// These two keys belong to kPathsSection; the two mode keys below belong to kImageSection.
constexpr const char* kImagePathKey = "Insert Image Path";
constexpr const char* kImageTypeKey = "Insert Image Type";
constexpr const char* kImageSection = "Document Image Properties";
constexpr const char* kSavingModeKey = "Saving Mode";
constexpr const char* kSizeModeKey = "Size Mode";
// A new text frame: 2000 x 1000 twips, a thin border.
constexpr double kFrameWidthTwips = 2000, kFrameHeightTwips = 1000;
constexpr int kFramePadding = 4;
const QColor kMarkerColour(128, 128, 128);

// The width and height the page leaves for text, which fittedPictureSize measures a new picture
// against.
QSizeF textArea(const DocumentContent& content)
{
    const PageFrame frame = pageFrame(content.page, 0, 0);
    return {frame.textWidth(), frame.bodyHeight()};
}

// The cursor is a copy: moving it or inserting through it does not place the pane's caret, so
// callers use setTextCursor for that. Without a pane the cursor stands at the start of the edited
// text and selects nothing.
QTextCursor inputCursorOf(int32_t document)
{
    if (DocumentPane* pane = documentPane(document)) return pane->textCursor();
    return QTextCursor(&documentContent(document).editedText());
}

// Returns null both for a document without content and for one that may not change, so the
// commands can leave silently on one test.
DocumentContent* editableContent(int32_t document)
{
    if (!hasDocumentContent(document)) return nullptr;
    DocumentContent& content = documentContent(document);
    return content.editable() ? &content : nullptr;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The bytes a picture is kept as under saving mode `mode`.
QByteArray keptPictureBytes(const QByteArray& file, const QByteArray& format, const QImage& image, int32_t mode)
{
    // JPEG has no transparency, so the image is first brought to a format without an alpha
    // channel.
    if (mode == 2) return encoded(image.convertToFormat(QImage::Format_RGB32), "JPG");
    // The file's bytes stay untouched only for these two formats. A BMP or GIF under mode 1 falls
    // through and is stored as PNG, just as under mode 0.
    if (mode == 1 && (format == "png" || format == "jpeg")) return file;
    return encoded(image, "PNG");
}

// A resource name of the document's own, from the picture's bytes.
QString pictureName(const QByteArray& bytes)
{
    // The name is made from the first 16 hex digits of the hash, so equal bytes give an equal name
    // and a picture inserted twice refers to one resource. The ending is the same whatever the
    // encoding.
    return QStringLiteral("picture-%1.img")
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16)));
}

// The picture the cursor selects (one object character), or nullopt.
std::optional<QTextImageFormat> selectedPicture(const QTextCursor& cursor)
{
    // A picture is a single character in the text, so a selection of any other length cannot be
    // just a picture.
    if (cursor.selectionEnd() - cursor.selectionStart() != 1) return std::nullopt;
    QTextCursor at(cursor.document());
    // A cursor's charFormat is that of the character before it. For a picture selected from 7 to 8
    // the cursor must stand at 8; at 7 it would report the character in front of the picture.
    at.setPosition(cursor.selectionStart() + 1);
    if (!at.charFormat().isImageFormat()) return std::nullopt;
    return at.charFormat().toImageFormat();
}

QTextFrame* currentTextFrame(const QTextCursor& cursor)
{
    // A table is also a QTextFrame, so from inside a cell the search climbs to the text frame
    // around the table. The root frame is the document itself and counts as no frame.
    QTextFrame* frame = cursor.currentFrame();
    while (frame != nullptr && qobject_cast<QTextTable*>(frame) != nullptr) frame = frame->parentFrame();
    return frame == cursor.document()->rootFrame() ? nullptr : frame;
}

void showInsertImageError(const std::string& description)
{
    ShowMessageBox(std::string("The following error has occurred while trying to insert the image: ") + kBlankLine +
                       description,
                   msgbox::kOk | msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
}

// The rectangles of the cells of a borderless table, in the text's units: a
// row's cells share its top and bottom.
std::vector<QRectF> borderlessCellRects(const QTextDocument& text, const QTextTable& table)
{
    // A table with a border already shows its cells, so it yields no rectangles.
    std::vector<QRectF> rects;
    if (table.format().border() > 0) return rects;
    QAbstractTextDocumentLayout* layout = text.documentLayout();
    const double padding = table.format().cellPadding();
    for (int r = 0; r < table.rows(); ++r) {
        std::vector<QRectF> row;
        // Start values beyond any real coordinate, so the first cell of the row replaces both.
        double top = 1e12, bottom = -1e12;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns the same merged cell for each position it covers; without this test
            // its rectangle would be listed once per position.
            if (cell.row() != r || cell.column() != c) continue; // covered by a merged cell
            QRectF content;
            // Unites the rectangles of the text blocks from the cell's first to its last position,
            // since the layout is asked here for blocks, not for cells.
            for (QTextBlock b = text.findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
                 b = b.next())
                content = content.united(layout->blockBoundingRect(b));
            // The block rectangles leave out the cell's padding, so it is added back on each side.
            row.push_back(content.adjusted(-padding, -padding, padding, padding));
            top = std::min(top, row.back().top());
            bottom = std::max(bottom, row.back().bottom());
        }
        // The row's extremes are known only after its last cell, hence the second pass. With
        // padding 2, cells whose text spans 0 to 16 and 0 to 48 both become -2 to 50 high.
        for (QRectF& cell : row) rects.emplace_back(cell.left(), top, cell.width(), bottom - top);
    }
    return rects;
}

} // namespace

// The fallbacks 1 and 3 repeat kDefaultImageSavingMode and kDefaultImageSizeMode as plain numbers,
// so a change of default has to be made in both places.
ImageModes readImageModes()
{
    return {iniInt(GetIniValue("", kImageSection, kSavingModeKey, 1.0, kIniNumber, 0.0, 2.0)),
            iniInt(GetIniValue("", kImageSection, kSizeModeKey, 3.0, kIniNumber, 0.0, 3.0))};
}

void writeImageModes(const ImageModes& modes)
{
    // Lives to the end of the function and so spans both writes.
    const IniBatch oneWrite;
    WriteIniValue(MainSettingsFile(), kImageSection, kSavingModeKey, iniIntText(modes.saving));
    WriteIniValue(MainSettingsFile(), kImageSection, kSizeModeKey, iniIntText(modes.size));
}

QSizeF naturalPictureSize(const QImage& image)
{
    // Dots per metre times 0.0254 gives dots per inch. A picture without a resolution counts as 96
    // per inch, one layout unit per pixel. So 600 pixels at 300 per inch become 600 * 96 / 300 =
    // 192 units, and without a resolution 600 units. Each axis uses its own resolution.
    const auto perInch = [](int dotsPerMeter) { return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : kLayoutUnitsPerInch; };
    return {image.width() * kLayoutUnitsPerInch / perInch(image.dotsPerMeterX()),
            image.height() * kLayoutUnitsPerInch / perInch(image.dotsPerMeterY())};
}

// Scales both sides by one factor, so the proportions stay. A picture of 300 x 600 in an area of
// 600 x 800 has toWidth 2 and toArea 1.33: mode 1 gives 600 x 1200, which may exceed the area's
// height, mode 2 gives 400 x 800, and mode 3 leaves 300 x 600 because it never enlarges.
QSizeF fittedPictureSize(QSizeF natural, int32_t mode, QSizeF area)
{
    // An empty size on either side would divide by zero or scale the picture to nothing, so the
    // natural size is returned.
    if (natural.isEmpty() || area.isEmpty() || mode == 0) return natural;
    const double toWidth = area.width() / natural.width();
    const double toArea = std::min(toWidth, area.height() / natural.height());
    double scale = 1;
    switch (mode) {
    case 1: scale = toWidth; break;
    case 2: scale = toArea; break;
    default: scale = std::min(1.0, toArea); break;
    }
    return natural * scale;
}

// Both throws stand before the first change to the document, so an unreadable file leaves the text
// as it was. On success the cursor ends after the picture.
void insertPictureFile(QTextCursor& cursor, const std::string& path, const ImageModes& modes, QSizeF area)
{
    QFile file(toQtPath(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // Decoding from memory keeps the file's exact bytes at hand for saving mode 1. The reader also
    // sees no file name, so the format comes from the content: a PNG named .jpg is reported as
    // png.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) throw std::runtime_error("The file is not a picture this program can read.");
    const QByteArray kept = keptPictureBytes(bytes, format, image, modes.saving);
    const QString name = pictureName(kept);
    // The inserted character refers to the picture by name only, so the resource is registered
    // before the layout can ask for it.
    addPicture(*cursor.document(), name, kept);
    const QSizeF size = fittedPictureSize(naturalPictureSize(image), modes.size, area);
    QTextImageFormat picture;
    picture.setName(name);
    // The size is written into the format explicitly; ShowDocumentImageProperties later reads it
    // back as the current size.
    picture.setWidth(size.width());
    picture.setHeight(size.height());
    cursor.insertImage(picture);
}

void InsertDocumentImage(int32_t document)
{
    DocumentContent* content = editableContent(document);
    if (content == nullptr) return;
    const auto setting = [](const char* key, const std::string& fallback) {
        return iniText(GetIniValue("", kPathsSection, key, fallback, kIniText));
    };
    frmLoad browser;
    browser.CustomSettings("Insert Image", kBrowserOpen, kShowFoldersAndFiles, 6144,
                           "Bitmap [*.bmp]|*.bmp|Tagged Image Format [*.tif]|*.tif|Windows Metafile [*.wmf]|*.wmf|"
                           "Portable Network Graphics [*.png]|*.png|JPEG File Interchange Format [*.jpg]|*.jpg|"
                           "JPEG File Interchange Format [*.jpeg]|*.jpeg|Graphics Interchange Format [*.gif]|*.gif",
                           setting(kImageTypeKey, "*.jpg"), 0, "Ok", "Cancel", true, false);
    browser.Setup(programWindow(), browsermode::kCustom, setting(kImagePathKey, programFolder()), "", 0, 0);
    if (browser.PRV_Cancel) return;
    // Override cursors stack, so each way out of the block below restores exactly once. On failure
    // that happens before the message box, which would otherwise appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        QTextCursor cursor = inputCursorOf(document);
        insertPictureFile(cursor, JoinPath(browser.PRV_RetPath, browser.PRV_RetName), readImageModes(),
                          textArea(*content));
        // Moves the pane's caret behind the new picture, as the insertion went through a copy of
        // its cursor.
        if (DocumentPane* pane = documentPane(document)) pane->setTextCursor(cursor);
        const IniBatch oneWrite;
        WriteIniValue(MainSettingsFile(), kPathsSection, kImagePathKey, browser.PRV_RetPath);
        WriteIniValue(MainSettingsFile(), kPathsSection, kImageTypeKey, browser.PRV_DefaultExt);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showInsertImageError(error.what());
    }
}

// Does nothing unless exactly one picture is selected. The dialog changes two separate things: the
// size of this picture, and the modes for pictures inserted later. The selected picture is neither
// encoded again nor fitted by the new modes.
void ShowDocumentImageProperties(int32_t document)
{
    DocumentContent* content = editableContent(document);
    if (content == nullptr) return;
    QTextCursor cursor = inputCursorOf(document);
    const std::optional<QTextImageFormat> picture = selectedPicture(cursor);
    if (!picture) return;
    const QImage image = pictureImage(content->editedText(), picture->name());
    // If the stored bytes give no image, the present size stands in as the natural one and the
    // dialog opens at 100 %.
    const QSizeF natural = image.isNull() ? QSizeF(picture->width(), picture->height()) : naturalPictureSize(image);
    frmDocumentImageProperties form(programWindow());
    form.Setup(natural, QSizeF(picture->width(), picture->height()), readImageModes());
    form.exec();
    if (!form.PRV_Ok) return;
    // Starting from the existing format keeps the resource name, without which the character would
    // lose its picture.
    QTextImageFormat sized = *picture;
    sized.setWidth(form.PRV_Size.width());
    sized.setHeight(form.PRV_Size.height());
    // Applies to the selected character, which selectedPicture has shown to be the picture.
    cursor.setCharFormat(sized);
    writeImageModes(form.PRV_Modes);
}

void InsertDocumentTextFrame(int32_t document)
{
    if (editableContent(document) == nullptr) return;
    QTextCursor cursor = inputCursorOf(document);
    QTextFrameFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setPadding(kFramePadding);
    format.setWidth(QTextLength(QTextLength::FixedLength, layoutUnits(kFrameWidthTwips)));
    format.setHeight(QTextLength(QTextLength::FixedLength, layoutUnits(kFrameHeightTwips)));
    // If text is selected, insertFrame moves it into the new frame.
    QTextFrame* frame = cursor.insertFrame(format);
    // Puts the caret inside the frame, so typing goes on there.
    if (DocumentPane* pane = documentPane(document)) pane->setTextCursor(frame->firstCursorPosition());
}

// Edits the innermost text frame around the caret, passing over tables; outside any frame it does
// nothing.
void ShowTextFrameAttributes(int32_t document)
{
    if (editableContent(document) == nullptr) return;
    QTextFrame* frame = currentTextFrame(inputCursorOf(document));
    if (frame == nullptr) return;
    // A copy of the whole format, so what the dialog does not offer, such as the padding, survives
    // the change.
    QTextFrameFormat format = frame->frameFormat();
    // Only a fixed length can be shown in inches. For other kinds the dialog offers the size of a
    // new frame, 2000 and 1000 twips at 1440 to the inch, shown as 1.39 and 0.69.
    const auto inches = [](const QTextLength& length, double fallback) {
        return length.type() == QTextLength::FixedLength ? length.rawValue() / kLayoutUnitsPerInch : fallback;
    };
    const int32_t position = format.position() == QTextFrameFormat::FloatLeft    ? 1
                             : format.position() == QTextFrameFormat::FloatRight ? 2
                                                                                 : 0;
    frmTextFrameAttributes form(programWindow());
    form.Setup(inches(format.width(), 2000.0 / 1440), inches(format.height(), 1000.0 / 1440),
               static_cast<int32_t>(std::lround(format.border())), position);
    form.exec();
    if (!form.PRV_Ok) return;
    // Both lengths become fixed on Ok, even if the frame sized itself before. The values come from
    // boxes with two decimals, so 1.39 in is stored as 133.44 units.
    format.setWidth(QTextLength(QTextLength::FixedLength, form.PRV_Width * kLayoutUnitsPerInch));
    format.setHeight(QTextLength(QTextLength::FixedLength, form.PRV_Height * kLayoutUnitsPerInch));
    format.setBorder(form.PRV_Border);
    format.setPosition(form.PRV_Position == 1   ? QTextFrameFormat::FloatLeft
                       : form.PRV_Position == 2 ? QTextFrameFormat::FloatRight
                                                : QTextFrameFormat::InFlow);
    frame->setFrameFormat(format);
}

// Asks only whether the document has content, not whether it may change, because the markers alter
// the display and not the text.
void ToggleDocumentMarkers(int32_t document, int32_t which)
{
    if (!hasDocumentContent(document)) return;
    DocumentContent& content = documentContent(document);
    if (which == 0) {
        content.showControlCharacters(!content.controlCharacters());
    } else {
        // Any value other than 0 and 1 switches the grid lines.
        bool& flag = which == 1 ? content.frameMarkers : content.gridLines;
        flag = !flag;
    }
    // The flags are read while painting, so the change shows only after a repaint.
    if (DocumentPane* pane = documentPane(document)) pane->viewport()->update();
}

// Walks the frame tree from the root and draws over the text. The painter's pen and brush are
// saved and restored, so the caller's later drawing is unaffected.
void paintObjectMarkers(QPainter& painter, const DocumentPane& pane)
{
    const DocumentContent& content = pane.content();
    if (!content.frameMarkers && !content.gridLines) return;
    const QTextDocument& text = content.shownEditedText();
    QAbstractTextDocumentLayout* layout = text.documentLayout();
    painter.save();
    // Without this a brush left by the caller would fill the rectangles and cover the text.
    painter.setBrush(Qt::NoBrush);
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(QTextFrame*)> walk = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                if (content.gridLines) {
                    painter.setPen(QPen(kMarkerColour, 1, Qt::DotLine));
                    for (const QRectF& cell : borderlessCellRects(text, *table)) painter.drawRect(pane.viewRectOf(cell));
                }
            } else if (content.frameMarkers) {
                painter.setPen(QPen(kMarkerColour, 1, Qt::DashLine));
                // Drawn two pixels outside the frame's rectangle, which keeps the dashes apart
                // from the frame's own border.
                painter.drawRect(pane.viewRectOf(layout->frameBoundingRect(child)).adjusted(-2, -2, 2, 2));
            }
            // childFrames lists direct children only. Going down into tables as well reaches
            // frames and tables nested in cells.
            walk(child);
        }
    };
    walk(text.rootFrame());
    painter.restore();
}

// ---------------------------------------------------------------------------

frmDocumentImageProperties::frmDocumentImageProperties(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmDocumentImageProperties"));
    setWindowTitle(QStringLiteral("Image Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout;
    const auto percent = [this] {
        auto* box = new QSpinBox(this);
        // The limits also apply to values set by Setup: a picture at 1200 % of its own size is
        // shown as 1000 %.
        box->setRange(1, 1000);
        box->setSuffix(QStringLiteral(" %"));
        return box;
    };
    txtWidth = percent();
    txtHeight = percent();
    chkProportional = new QCheckBox(QStringLiteral("Keep the proportions"), this);
    chkProportional->setChecked(true);
    cboSizeMode = new QComboBox(this);
    // The position in the list is the stored size mode, so the entries must stay in the order
    // fittedPictureSize expects.
    cboSizeMode->addItems({QStringLiteral("Own size"), QStringLiteral("Text width"),
                           QStringLiteral("Within the text area"), QStringLiteral("Own size, shrunk to fit")});
    cboSavingMode = new QComboBox(this);
    // Here too the index is the stored value, the saving mode keptPictureBytes tests.
    cboSavingMode->addItems({QStringLiteral("As PNG"), QStringLiteral("As the file holds it"), QStringLiteral("As JPEG")});
    form->addRow(QStringLiteral("Width:"), txtWidth);
    form->addRow(QStringLiteral("Height:"), txtHeight);
    form->addRow(QString(), chkProportional);
    form->addRow(QStringLiteral("New pictures sized:"), cboSizeMode);
    form->addRow(QStringLiteral("Pictures kept:"), cboSavingMode);
    // The answer fields are filled only on this path; after Cancel PRV_Ok is still false and the
    // caller ignores the rest.
    addOkCancelButtons(cmdOk, cmdCancel, [this] {
        PRV_Ok = true;
        // The percentages refer to the natural size, not the present one: 50 % of 400 x 300 gives
        // 200 x 150 however large the picture was.
        PRV_Size = QSizeF(natural_.width() * txtWidth->value() / 100.0, natural_.height() * txtHeight->value() / 100.0);
        PRV_Modes = {cboSavingMode->currentIndex(), cboSizeMode->currentIndex()};
        accept();
    });
    cmdOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow(cmdOk, cmdCancel));
    // Each box tells keepProportions which side was changed, so that the other one follows.
    connect(txtWidth, &QSpinBox::valueChanged, this, [this] { keepProportions(true); });
    connect(txtHeight, &QSpinBox::valueChanged, this, [this] { keepProportions(false); });
    finishLoading();
}

// Call before exec, as the percentages and the size returned on Ok both rest on natural_.
void frmDocumentImageProperties::Setup(QSizeF natural, QSizeF current, const ImageModes& modes)
{
    // An empty natural size would divide by zero in the percentages below.
    natural_ = natural.isEmpty() ? QSizeF(1, 1) : natural;
    // Holds keepProportions off while both boxes are set. The check box starts ticked, so for 50 %
    // by 80 % setting the height would otherwise pull the width to 80 as well.
    adjusting_ = true;
    txtWidth->setValue(static_cast<int>(std::lround(current.width() * 100 / natural_.width())));
    txtHeight->setValue(static_cast<int>(std::lround(current.height() * 100 / natural_.height())));
    adjusting_ = false;
    // Equal percentages mean the picture still has its natural proportions; a distorted one opens
    // unticked, so changing one side leaves the other alone.
    chkProportional->setChecked(txtWidth->value() == txtHeight->value());
    cboSizeMode->setCurrentIndex(modes.size);
    cboSavingMode->setCurrentIndex(modes.saving);
    PRV_Modes = modes;
}

// Keeping the proportions means giving both sides the same percentage. Ticking the box alone
// aligns nothing; the next change of either side does.
void frmDocumentImageProperties::keepProportions(bool widthChanged)
{
    if (adjusting_ || !chkProportional->isChecked()) return;
    // setValue emits valueChanged and so calls this method again; the flag makes that nested call
    // return at once.
    adjusting_ = true;
    if (widthChanged) txtHeight->setValue(txtWidth->value());
    else txtWidth->setValue(txtHeight->value());
    adjusting_ = false;
}

frmTextFrameAttributes::frmTextFrameAttributes(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmTextFrameAttributes"));
    setWindowTitle(QStringLiteral("Text Frame Attributes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto length = [this] {
        auto* box = new QDoubleSpinBox(this);
        // Setup's values are held to this range too, so a frame wider than 20 inches is shown as
        // 20, and Ok then stores 20.
        box->setRange(0.1, 20);
        box->setDecimals(2);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" in"));
        return box;
    };
    txtWidth = length();
    txtHeight = length();
    txtBorder = new QSpinBox(this);
    txtBorder->setRange(0, 10);
    cboPosition = new QComboBox(this);
    // The index is the position number: 0 in the text, 1 left, 2 right, as ShowTextFrameAttributes
    // maps it to and from the frame format.
    cboPosition->addItems({QStringLiteral("In the text"), QStringLiteral("Left, text flowing around"),
                           QStringLiteral("Right, text flowing around")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width:"), txtWidth);
    form->addRow(QStringLiteral("Height:"), txtHeight);
    form->addRow(QStringLiteral("Border (pixels):"), txtBorder);
    form->addRow(QStringLiteral("Position:"), cboPosition);
    // Copies the boxes into the answer fields, still in inches; the caller converts them to layout
    // units.
    addOkCancelButtons(cmdOk, cmdCancel, [this] {
        PRV_Ok = true;
        PRV_Width = txtWidth->value();
        PRV_Height = txtHeight->value();
        PRV_Border = txtBorder->value();
        PRV_Position = cboPosition->currentIndex();
        accept();
    });
    cmdOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow(cmdOk, cmdCancel));
    finishLoading();
}

// Widths and heights are rounded to two decimals by their boxes, and a border above 10 is shown as
// 10.
void frmTextFrameAttributes::Setup(double widthInches, double heightInches, int32_t border, int32_t position)
{
    txtWidth->setValue(widthInches);
    txtHeight->setValue(heightInches);
    txtBorder->setValue(border);
    // A position outside 0 to 2 takes the nearest entry, so the list does not end up without a
    // selection.
    cboPosition->setCurrentIndex(std::clamp(position, 0, 2));
}

} // namespace relaywright
