/*
 * Shows and edits a working copy of the drawing legend, which comes from the engine or a legend
 * file and goes back to either. legend_ and slots_ hold the legend as it was loaded; captions_ and
 * pictures_ hold what its text and picture boxes show now, each kind numbered by its own count in
 * object order. drawLegend fills the second pair from the first, the user's edits change only the
 * second, and applyToEngine and writeLegendFile take captions and pictures from there. A load must
 * therefore be followed by drawLegend before anything is saved. A text edit still open is finished
 * before the panels are removed or the legend is saved.
 */
#include "app/options/legend_page.h"

#include "app/controls/animated_border.h"
#include "app/controls/persistent_picture.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/options/file_browser_rules.h"
#include "app/project/diagram_loading.h"
#include "app/project/legend_files.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QBuffer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace relaywright {

namespace {

constexpr int kViewportWidth = 11475 / kTwipsPerPixel, kViewportHeight = 5130 / kTwipsPerPixel;
constexpr int kBarWidth = 17, kButtonWidth = 110, kButtonHeight = 25, kGap = 8;
constexpr int64_t kLargestLegendFile = 256 * 1024 * 1024;
// Colours carry red in the low byte and blue in the third, the way colourOf takes them apart, so
// 0xFF0000 is blue.
constexpr int32_t kWhite = 0xFFFFFF, kBlue = 0xFF0000;
const QColor kEditorBackground(225, 225, 225);

// A caption as the editor shows it (line feeds) and as it is stored (CR LF).
QString editorText(const std::string& caption) { return toQt(caption).replace(QStringLiteral("\r\n"), "\n"); }
std::string storedText(const QString& shown)
{
    QString text = shown;
    return fromQt(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// An empty text is blank too, but one holding a line end or a tab is not.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Gives `fill` a buffer of `length` blanks to write into; it must not write more than that. A
// negative length counts as 0.
std::string engineString(int32_t length, const std::function<void(char*)>& fill)
{
    std::string buffer(static_cast<size_t>(std::max(0, length)), ' ');
    fill(buffer.data());
    return buffer;
}

// Points to pixels at 96 to the inch: 12 points are 16 pixels, and 10 points are 13.33, rounded to
// 13.
int pixelsOfPoints(int points) { return rw::roundHalfEven(points * 96.0 / 72.0); }

// Param1 is the font's number counted from 1, Param2 its size in points and Param3 its style bits.
// A number outside the table leaves the default family, and the size is at least 1 because Qt
// refuses a pixel size of 0.
QFont legendFont(const std::vector<std::string>& fontNames, const rw::DRAWINGOBJECT& o)
{
    QFont font;
    if (o.Param1 >= 1 && static_cast<size_t>(o.Param1) <= fontNames.size())
        font.setFamily(toQt(fontNames[static_cast<size_t>(o.Param1 - 1)]));
    font.setPixelSize(std::max(1, pixelsOfPoints(o.Param2)));
    font.setBold((o.Param3 & kStyleBold) != 0);
    font.setItalic((o.Param3 & kStyleItalic) != 0);
    font.setUnderline((o.Param3 & kStyleUnderline) != 0);
    return font;
}

QColor colourOf(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A null picture, or one that cannot be written, gives no bytes.
std::vector<uint8_t> bitmapFileOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "BMP")) return {};
    return {bytes.begin(), bytes.end()};
}

std::string describeDecodeError(int32_t number)
{
    return number == kSubscriptOutOfRange ? "Subscript out of range" : "Input past end of file";
}

// The browsers of "Save As..." and "Change Picture..." belong to the main window.
QWidget* mainOwner(QWidget* fallback)
{
    QWidget* main = programWindow();
    return main ? main : fallback;
}

void showLoadPictureError()
{
    ShowMessageBoxSimple("An error occurred while trying to load the picture. The picture could not be loaded.",
                         msgbox::kOk, msgbox::kIconWarning, 0, "Load Picture Error", nullptr);
}

} // namespace

LegendPage::LegendPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LegendPage"));
    picViewport = new QWidget(this);
    picViewport->setObjectName(QStringLiteral("picViewport"));
    picViewport->setAutoFillBackground(true);
    QPalette white = picViewport->palette();
    white.setColor(QPalette::Window, Qt::white);
    picViewport->setPalette(white);
    picLegend = new PersistentPicture(picViewport, kWhite);
    picLegend->setObjectName(QStringLiteral("picLegend"));
    picLegend->installEventFilter(this);
    vScroll2 = new QScrollBar(Qt::Vertical, this);
    hScroll2 = new QScrollBar(Qt::Horizontal, this);
    // Scrolling moves the whole canvas behind the fixed viewport: a bar at 50 puts the canvas at
    // -50. The text panels, the editor and the border are its children and move along.
    connect(vScroll2, &QScrollBar::valueChanged, this, [this](int v) { picLegend->move(picLegend->x(), -v); });
    connect(hScroll2, &QScrollBar::valueChanged, this, [this](int v) { picLegend->move(-v, picLegend->y()); });

    const auto button = [this](const char* caption, void (LegendPage::*action)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    cmdAddLegend = button("Add A Legend...", &LegendPage::addLegendClicked);
    cmdRemoveLegend = button("Remove Legend", &LegendPage::removeLegendClicked);
    cmdSaveAs = button("Save As...", &LegendPage::saveAsClicked);
    cmdChangePicture = button("Change Picture...", &LegendPage::changePictureClicked);
    cmdClearPicture = button("Clear Picture", &LegendPage::clearPictureClicked);

    // One editor serves all text panels. As a child of the canvas, like the panels, it can take
    // over a panel's geometry unchanged.
    txtLegendText = new CodePagePlainTextEdit(picLegend);
    txtLegendText->setObjectName(QStringLiteral("txtLegendText"));
    txtLegendText->setFrameShape(QFrame::NoFrame);
    txtLegendText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtLegendText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette editor = txtLegendText->palette();
    editor.setColor(QPalette::Base, kEditorBackground);
    editor.setColor(QPalette::Text, Qt::black);
    txtLegendText->setPalette(editor);
    txtLegendText->installEventFilter(this);
    txtLegendText->hide();

    ucAnimatedBorderPicture = new ucAnimatedBorder(picLegend);
    ucAnimatedBorderPicture->setObjectName(QStringLiteral("ucAnimatedBorderPicture"));
    ucAnimatedBorderPicture->hide();
    // The border lies over the selected picture box and gets the presses there, so they are passed
    // on in canvas coordinates: a press at (5, 6) on a border at (40, 30) becomes (45, 36).
    ucAnimatedBorderPicture->MouseDown = [this](const QMouseEvent& e) {
        const QPoint at = ucAnimatedBorderPicture->pos() + e.position().toPoint();
        canvasPressed(at.x(), at.y());
    };
    hot_.fill(QRect());
    emptyCopy();
    sizeCanvas(0, 0);
    updateButtons();
}

LegendPage::~LegendPage() = default;

// The layout is fixed and does not depend on the page's new size: the viewport, the bars along its
// right and lower edges, then one row of buttons. Hidden buttons keep their place in the row.
void LegendPage::resizeEvent(QResizeEvent* event)
{
    picViewport->setGeometry(0, 0, kViewportWidth, kViewportHeight);
    vScroll2->setGeometry(kViewportWidth, 0, kBarWidth, kViewportHeight);
    hScroll2->setGeometry(0, kViewportHeight, kViewportWidth, kBarWidth);
    int x = 0;
    const int y = kViewportHeight + kBarWidth + kGap;
    for (QPushButton* b : {cmdAddLegend, cmdRemoveLegend, cmdSaveAs, cmdChangePicture, cmdClearPicture}) {
        b->setGeometry(x, y, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kGap;
    }
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------
// The copy

void LegendPage::emptyCopy()
{
    // legend_.sizes stays as it was, so a caller that leaves the page without a legend also sizes
    // the canvas to 0 by 0.
    legend_.objects.clear();
    legend_.texts.clear();
    legend_.fontNames.clear();
    for (QImage& slot : slots_) slot = QImage();
    selected_ = 0;
}

void LegendPage::loadFromEngine()
{
    // Comes before emptyCopy, so a text edit still open ends while the old legend is in place.
    removePanels();
    emptyCopy();
    const int32_t objects = GETUBLEGENDOBJECTS();
    for (int32_t n = 1; n <= objects; ++n) {
        rw::DRAWINGOBJECT o{};
        GETLEGENDOBJECTSTRUCTURE(n, o);
        legend_.objects.push_back(o);
    }
    for (int32_t n = 1, count = GETUBLEGENDFONTTABLE(); n <= count; ++n)
        legend_.fontNames.push_back(rw::le::trim(
            engineString(GETLEGENDFONTNAMELENGTH(n), [n](char* buffer) { GETLEGENDFONTNAME(n, buffer); })));
    // Texts go through the same function that finishTextEdit applies to the typed text, so the two
    // are compared in the same form.
    for (int32_t n = 1, count = GETUBLEGENDTEXT(); n <= count; ++n)
        legend_.texts.push_back(RemoveTextEndLineFeedCharacters(
            engineString(GETLEGENDTEXTLENGTH(n), [n](char* buffer) { GETLEGENDTEXT(n, buffer); })));
    for (int32_t n = 1; n <= kLegendPictureSlots; ++n) {
        rw::DisplayBitmap record{};
        GETDLLBITMAPOBJECTARRAY(n, record);
        // copy() takes the pixels themselves, so the page's picture does not depend on what later
        // becomes of the engine's bitmap.
        const QImage* picture = record.DeviceContext != 0 ? gdi::BitmapImage(record.Bitmap) : nullptr;
        if (picture) slots_[static_cast<size_t>(n - 1)] = picture->copy();
    }
    // The engine's sizes 3 and 4 come first: they are the origin that drawing subtracts. Its sizes
    // 1 and 2, the width and height, take indexes 2 and 3. applyToEngine writes them back by the
    // same mapping.
    legend_.sizes = {static_cast<int16_t>(ACCESSLEGENDSIZE(0, 3, 0)), static_cast<int16_t>(ACCESSLEGENDSIZE(0, 4, 0)),
                     static_cast<int16_t>(ACCESSLEGENDSIZE(0, 1, 0)), static_cast<int16_t>(ACCESSLEGENDSIZE(0, 2, 0))};
    sizeCanvas(legend_.sizes[2], legend_.sizes[3]);
    drawLegend();
    updateButtons();
}

void LegendPage::applyToEngine()
{
    // Brings text still in the editor into captions_, from which the loop below stores it.
    finishTextEdit();
    SIZELEGENDTEXTARRAY(0);
    SIZELEGENDFONTTABLEARRAY(static_cast<int32_t>(legend_.fontNames.size()));
    for (size_t i = 0; i < legend_.fontNames.size(); ++i)
        SETLEGENDFONTNAME(static_cast<int32_t>(i + 1), legend_.fontNames[i].c_str());
    // Comes before the loop, which stores the current pictures anew.
    DELETEALLBITMAPOBJECTBITMAPS();
    SIZELEGENDOBJECTARRAY(static_cast<int32_t>(legend_.objects.size()));
    // k counts text boxes and i picture boxes, just as drawLegend numbers them: for the objects
    // picture, text, picture, the text box takes captions_[0] and the last picture box
    // pictures_[1]. Both counters must step for every box of their kind, even one without content.
    size_t k = 0, i = 0;
    for (size_t j = 0; j < legend_.objects.size(); ++j) {
        // Changed in a copy, because Param4 in legend_ still refers to legend_.texts and slots_ as
        // they were loaded.
        rw::DRAWINGOBJECT o = legend_.objects[j];
        if (o.ObjectType == kLegendTextBox) {
            const std::string text = k < captions_.size() ? captions_[k] : std::string();
            ++k;
            // The number returned for the stored text becomes the box's text number; 0 stands for
            // no text, as drawTextPanel reads it.
            o.Param4 = isBlank(text) ? 0 : EDITELEMENTINLEGENDTEXTARRAY(0, text.c_str());
        } else if (o.ObjectType == kLegendPictureBox) {
            ++i;
            const bool picture = i <= pictures_.size() && !pictures_[i - 1].isNull();
            // A picture is stored under its box's own number. Two boxes that both showed slot 1
            // when loaded are written with slots 1 and 2, so each can hold its own picture.
            o.Param4 = picture ? static_cast<int32_t>(i) : 0;
            if (picture) StoreLegendBitmapObject(pictures_[i - 1], static_cast<int32_t>(i));
        }
        SETLEGENDOBJECTSTRUCTURE(static_cast<int32_t>(j + 1), o);
    }
    ACCESSLEGENDSIZE(1, 1, legend_.sizes[2]);
    ACCESSLEGENDSIZE(1, 2, legend_.sizes[3]);
    ACCESSLEGENDSIZE(1, 3, legend_.sizes[0]);
    ACCESSLEGENDSIZE(1, 4, legend_.sizes[1]);
}

// Returns an empty string on success and otherwise the reason. The working copy is replaced only
// after the file has been decoded, so a failure leaves it untouched.
std::string LegendPage::ReadLegendFile(const std::string& path)
{
    const std::string file = rw::le::trim(path);
    if (!IsExistingFile(file)) return "The file does not exist.";
    std::vector<uint8_t> bytes;
    const int32_t error = ReadWholeFile(file, bytes, kLargestLegendFile, nullptr);
    // A positive number is a system error with a text of its own; a negative one gets the general
    // message.
    if (error != 0) return error > 0 ? std::string(std::strerror(error)) : "The file could not be opened.";
    LegendDecodeResult read = decodeLegendFile(bytes);
    switch (read.code) {
    case kNotALegend: return "The file '" + file + "' is not a legend file and cannot be loaded.";
    case kNewerLegend:
        return "The file you are trying to load was created with a version of The Relaywright that is newer then "
               "the one you are currently running. You will need to get a more recent version of The Relaywright "
               "before you can load this file.";
    case kLegendRead: break;
    default: return describeDecodeError(read.errorNumber);
    }
    emptyCopy();
    hot_.fill(QRect());
    for (size_t n = 0; n < slots_.size(); ++n) {
        std::vector<uint8_t>& picture = read.content.pictures[n];
        if (!picture.empty())
            slots_[n] = QImage::fromData(picture.data(), static_cast<int>(picture.size())); // unreadable: none
        // The decoded image in slots_ takes the place of the file's bytes, which need not be kept
        // twice.
        picture.clear();
    }
    legend_ = std::move(read.content);
    return "";
}

void LegendPage::LoadLegendInDiagramProcedure(const std::string& folder, const std::string& name)
{
    picLegend->clear();
    removePanels();
    // ReadLegendFile only fills the working copy; drawing and sizing are left to this method.
    const std::string message = ReadLegendFile(JoinPath(folder, name));
    if (!message.empty()) {
        ucAnimatedBorderPicture->hide();
        // A failed read has kept the previous legend, so it is emptied here: the page then shows
        // no legend, in step with the canvas already cleared.
        emptyCopy();
        removePanels();
        sizeCanvas(0, 0);
        picLegend->clear();
        changed();
        ShowMessageBoxSimple("There was a problem loading the selected legend file. The legend was not added.",
                             msgbox::kOk, msgbox::kIconInformation, 0, "Error Loading Legend File", this);
    } else {
        sizeCanvas(legend_.sizes[2], legend_.sizes[3]);
        drawLegend();
    }
    picLegend->update();
    updateButtons();
}

std::string LegendPage::writeLegendFile(const std::string& path)
{
    finishTextEdit();
    LegendWorkingCopy copy;
    copy.objects = legend_.objects;
    copy.textBoxCaptions = captions_;
    copy.fontNames = legend_.fontNames;
    copy.sizes = legend_.sizes;
    // Each box gets an entry, an empty one where it has no picture, so the entries stay in step
    // with the box numbers.
    for (const QImage& picture : pictures_) copy.pictureBoxBitmaps.push_back(bitmapFileOf(picture));
    return WriteLegendFile(path, copy);
}

// ---------------------------------------------------------------------------
// Drawing

void LegendPage::removePanels()
{
    // Must come first, since ending the edit reads and writes the panels and captions deleted
    // below. It may also report a change through onChanged.
    finishTextEdit();
    for (QLabel* panel : lblLegendText) delete panel;
    lblLegendText.clear();
    captions_.clear();
    pictures_.clear();
    hot_.fill(QRect());
}

void LegendPage::sizeCanvas(int width, int height)
{
    // Puts the canvas back at the viewport's upper left corner, in line with the bars set to 0
    // below.
    picLegend->setGeometry(0, 0, std::max(0, width), std::max(0, height));
    picLegend->fitImage();
    const auto setBar = [](QScrollBar& bar, const LegendScrollRange& range) {
        bar.setValue(0);
        bar.setEnabled(range.enabled);
        // The last position lies one large change before the maximum: with 500 and 100 the bar
        // stops at 400. A disabled bar gets the range 0 to 0.
        bar.setRange(0, range.enabled ? range.maximum - range.largeChange : 0);
        bar.setPageStep(std::max(1, range.largeChange));
    };
    setBar(*hScroll2, legendScrollRange(width, kViewportWidth));
    setBar(*vScroll2, legendScrollRange(height, kViewportHeight));
}

void LegendPage::drawLegend()
{
    picLegend->clear();
    // Objects are stored in drawing coordinates, and subtracting the origin gives canvas pixels:
    // X1 of 120 with an origin of 20 lands at 100.
    const int ox = legend_.sizes[0], oy = legend_.sizes[1];
    size_t k = 0, i = 0;
    for (const rw::DRAWINGOBJECT& stored : legend_.objects) {
        switch (stored.ObjectType) {
        // Text boxes become labels on top of the canvas rather than pixels in it, so they lie
        // above what is drawn, whatever their place in the object order.
        case kLegendTextBox: drawTextPanel(stored, ++k, ox, oy); break;
        case kLegendPictureBox: {
            // Picture boxes beyond the size of hot_ are neither drawn nor selectable; the break
            // leaves the switch, and the loop goes on with the next object.
            if (++i > hot_.size()) break;
            // Both edges belong to the box, hence the 1 added: from 10 to 109 is 100 pixels.
            const QRect box(stored.X1 - ox, stored.Y1 - oy, std::abs(stored.X2 - stored.X1) + 1,
                            stored.Y2 - stored.Y1 + 1);
            if (pictures_.size() < i) pictures_.resize(i);
            const int32_t slot = stored.Param4;
            QImage& panel = pictures_[i - 1];
            if (slot >= 1 && slot <= kLegendPictureSlots && !slots_[static_cast<size_t>(slot - 1)].isNull()) {
                // The picture goes unscaled into the upper left corner of a white panel of the
                // box's size, which cuts off what reaches beyond. This panel, not the slot's
                // image, is what gets saved later.
                panel = QImage(box.size(), QImage::Format_RGB32);
                panel.fill(Qt::white);
                QPainter(&panel).drawImage(0, 0, slots_[static_cast<size_t>(slot - 1)]);
                copyOntoCanvas(panel, box);
            }
            // Recorded for a box without a picture too, so the user can select it and give it one.
            hot_[i - 1] = QRect(QPoint(stored.X1 - ox, stored.Y1 - oy), QPoint(stored.X2 - ox, stored.Y2 - oy));
            break;
        }
        case kLegendPageCount: drawPageCount(stored, ox, oy); break;
        default: {
            // The engine gets a copy, so the call cannot alter the stored object.
            rw::DRAWINGOBJECT o = stored;
            DRAWOBJECT(picLegend->dc(), o, ox, oy, 1.0f, 1, 1, 0, 1, 0);
            break;
        }
        }
    }
    picLegend->update();
}

void LegendPage::drawTextPanel(const rw::DRAWINGOBJECT& o, size_t k, int ox, int oy)
{
    // k may be at most one more than the panels there are, since just one is added. drawLegend
    // keeps to this by counting up from 1. Panels and captions grow together and share an index.
    if (lblLegendText.size() < k) {
        auto* panel = new QLabel(picLegend);
        panel->setObjectName(QStringLiteral("lblLegendText%1").arg(k));
        panel->setWordWrap(true);
        panel->setTextFormat(Qt::PlainText);
        panel->installEventFilter(this);
        lblLegendText.push_back(panel);
        captions_.emplace_back();
    }
    QLabel& panel = *lblLegendText[k - 1];
    panel.setFont(legendFont(legend_.fontNames, o));
    QPalette palette = panel.palette();
    palette.setColor(QPalette::WindowText, colourOf(o.ForeColor));
    panel.setPalette(palette);
    // One pixel inside the box on each side: from 10 to 110 the label starts at 11 and is 99 wide,
    // ending at 109.
    panel.setGeometry(o.X1 - ox + 1, o.Y1 - oy + 1, std::max(0, o.X2 - o.X1 - 1), std::max(0, o.Y2 - o.Y1 - 1));
    panel.setAlignment(legendTextAlignment(o.Param3));
    // Param4 counts texts from 1; 0 or a number past the end gives an empty caption.
    const bool hasText = o.Param4 >= 1 && static_cast<size_t>(o.Param4) <= legend_.texts.size();
    captions_[k - 1] = hasText ? legend_.texts[static_cast<size_t>(o.Param4 - 1)] : std::string();
    panel.setText(editorText(captions_[k - 1]));
    panel.show();
    panel.raise();
}

void LegendPage::drawPageCount(const rw::DRAWINGOBJECT& o, int ox, int oy)
{
    const gdi::HDC dc = picLegend->dc();
    const std::string face = o.Param1 >= 1 && static_cast<size_t>(o.Param1) <= legend_.fontNames.size()
                                 ? legend_.fontNames[static_cast<size_t>(o.Param1 - 1)]
                                 : std::string();
    // A negative height asks GDI for the height of the characters rather than of the whole line
    // cell; 12 points give -16.
    const gdi::HFONT font = gdi::CreateFontA(-pixelsOfPoints(o.Param2), 0, 0, 0,
                                             (o.Param3 & kStyleBold) != 0 ? gdi::FW_BOLD : gdi::FW_NORMAL,
                                             (o.Param3 & kStyleItalic) != 0, (o.Param3 & kStyleUnderline) != 0, 0,
                                             gdi::ANSI_CHARSET, 0, 0, 0, 0, face.c_str());
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
    gdi::SetTextColor(dc, 0);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::RECT r{o.X1 - ox + 1, o.Y1 - oy + 1, o.X2 - ox + 1, o.Y2 - oy + 1};
    gdi::DrawTextA(dc, "< Page Count >", -1, &r, gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    // The former font goes back before the new one is deleted, as GDI requires that a font not be
    // selected into a context when it is deleted.
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(font);
}

void LegendPage::copyOntoCanvas(const QImage& picture, const QRect& where)
{
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture.convertToFormat(QImage::Format_RGB32));
    const gdi::HDC source = gdi::CreateCompatibleDC(0);
    // If either handle could not be made, nothing is copied, and the one that was made is still
    // released below.
    if (bitmap != 0 && source != 0) {
        const gdi::HGDIOBJ previous = gdi::SelectObject(source, bitmap);
        gdi::BitBlt(picLegend->dc(), where.x(), where.y(), where.width(), where.height(), source, 0, 0, gdi::SRCCOPY);
        // Takes the bitmap out of the context again, so that it can be deleted.
        gdi::SelectObject(source, previous);
    }
    if (source != 0) gdi::DeleteDC(source);
    if (bitmap != 0) gdi::DeleteObject(bitmap);
    picLegend->update();
}

void LegendPage::refreshBorder()
{
    // canvasPressed refreshes the border itself when it shows it, so a hidden one needs nothing
    // here.
    if (!ucAnimatedBorderPicture->isVisible()) return;
    ucAnimatedBorderPicture->setParentHdc(picLegend->dc());
    ucAnimatedBorderPicture->RefreshBackground();
}

void LegendPage::updateButtons()
{
    // selected_ counts from 1, and 0 means no box is selected. A box counts as having a picture
    // only when its panel is not null, so a cleared box does not.
    const bool picture = selected_ > 0 && static_cast<size_t>(selected_) <= pictures_.size() &&
                         !pictures_[static_cast<size_t>(selected_ - 1)].isNull();
    const LegendButtons b = legendButtons(legend_.objects.size(), selected_, picture);
    cmdAddLegend->setText(QString::fromLatin1(b.addCaption));
    cmdSaveAs->setEnabled(b.saveAndRemoveEnabled);
    cmdRemoveLegend->setEnabled(b.saveAndRemoveEnabled);
    cmdChangePicture->setVisible(b.changePictureVisible);
    cmdClearPicture->setVisible(b.clearPictureVisible);
}

void LegendPage::changed()
{
    if (onChanged) onChanged();
}

// ---------------------------------------------------------------------------
// The user's actions

void LegendPage::addLegendClicked()
{
    // The selection is given up before the browser opens, so it is gone even when the user
    // cancels.
    ucAnimatedBorderPicture->hide();
    selected_ = 0;
    frmLoad browser;
    browser.Setup(this, browsermode::kSelectLegend, JoinPath(appFolders().dataRoot, "Legends"), "", 0, 0);
    if (!browser.PRV_Cancel) LoadLegendInDiagramProcedure(browser.PRV_RetPath, browser.PRV_RetName);
    updateButtons();
    changed();
}

void LegendPage::removeLegendClicked()
{
    ucAnimatedBorderPicture->hide();
    // Empties the page's copy only; the engine keeps its legend until applyToEngine runs.
    emptyCopy();
    removePanels();
    sizeCanvas(0, 0);
    picLegend->clear();
    updateButtons();
    changed();
}

void LegendPage::saveAsClicked()
{
    frmLoad browser;
    browser.Setup(mainOwner(this), browsermode::kSaveLegend, JoinPath(appFolders().dataRoot, "Legends"), "", 0,
                  0);
    if (browser.PRV_Cancel) return;
    // An empty result means the file was written. The text being edited is included, since
    // writeLegendFile finishes the edit first.
    const std::string error = writeLegendFile(JoinPath(browser.PRV_RetPath, browser.PRV_RetName));
    if (!error.empty())
        ShowMessageBoxSimple("The legend file could not be saved.\r\n\r\n" + error, msgbox::kOk, msgbox::kIconWarning,
                             0, "Error Saving Legend File", this);
}

void LegendPage::changePictureClicked()
{
    // Keeps the index below from falling before the start of hot_.
    if (selected_ <= 0) return;
    const size_t n = static_cast<size_t>(selected_);
    const QRect box = hot_[n - 1];
    FileLocation& pictures = programSettings().fileLocations[kImageFiles];
    frmLoad browser;
    browser.Setup(mainOwner(this), browsermode::kLoadPicture, pictures.folder, "", 0, 0);
    if (browser.PRV_Cancel) return;
    // The folder is remembered as soon as a file is chosen, even if its picture is then refused.
    pictures.folder = browser.PRV_RetPath;
    const QImage picture(toQtPath(JoinPath(browser.PRV_RetPath, browser.PRV_RetName)));
    if (picture.isNull()) {
        showLoadPictureError();
        return;
    }
    // Pictures are not scaled to fit, so a larger one is refused: a box of 200 by 80 takes a
    // picture of exactly that size but not one of 201 by 80. The earlier picture then stays.
    if (picture.width() > box.width() || picture.height() > box.height()) {
        ShowMessageBoxSimple(imageTooLargeMessage(box.width(), box.height(), programSettings().app.MeasurementScale),
                             msgbox::kOk, msgbox::kIconInformation, 0, "Image Too Large", nullptr);
        return;
    }
    // Built like the panels in drawLegend. The white ground also covers what a larger earlier
    // picture would leave showing around a smaller new one.
    QImage panel(box.size(), QImage::Format_RGB32);
    panel.fill(Qt::white);
    QPainter(&panel).drawImage(0, 0, picture);
    if (pictures_.size() < n) pictures_.resize(n);
    pictures_[n - 1] = panel;
    copyOntoCanvas(panel, box);
    // The border lies over the box whose pixels have just changed.
    refreshBorder();
    updateButtons();
    changed();
}

void LegendPage::clearPictureClicked()
{
    if (selected_ <= 0 || static_cast<size_t>(selected_) > pictures_.size()) return;
    const QRect box = hot_[static_cast<size_t>(selected_ - 1)];
    // A null picture keeps the box's place in the numbering, and applyToEngine then stores 0 for
    // it.
    pictures_[static_cast<size_t>(selected_ - 1)] = QImage();
    // The legend is not drawn again; a white block of the box's size covers the old picture.
    QImage white(box.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    copyOntoCanvas(white, box);
    refreshBorder();
    updateButtons();
    changed();
}

// Takes canvas coordinates, from presses on the canvas itself and from those the border passes on.
// A press outside the picture boxes keeps the present selection.
void LegendPage::canvasPressed(int x, int y)
{
    const int32_t slot = pickLegendPicture(hot_, x, y);
    if (slot > 0) {
        selected_ = slot;
        const QRect box = hot_[static_cast<size_t>(slot - 1)];
        ucAnimatedBorder& border = *ucAnimatedBorderPicture;
        border.setAnimationSpeed(70);
        border.setBorderSize(4);
        border.setBorderForeColor(kBlue);
        border.setBorderBackColor(kWhite);
        border.setBackgroundColor(kWhite);
        border.setBorderObjectWidth(5);
        border.setBorderObjectHeight(2);
        border.setBorderObjectOffset(7);
        border.setParentHdc(picLegend->dc());
        border.setParentHwnd(picLegend);
        border.setGeometry(box.x(), box.y(), box.width(), box.height());
        border.RefreshBackground();
        border.setAnimationEnabled(true);
        border.show();
        border.raise();
    }
    updateButtons();
}

// k counts panels from 1, as editedPanel_ does, where 0 means that no edit is open.
void LegendPage::editText(size_t k)
{
    if (k == 0 || k > lblLegendText.size()) return;
    // An edit open on another panel is stored first, since the shared editor is about to be filled
    // with new text.
    finishTextEdit();
    picViewport->setFocus();
    ucAnimatedBorderPicture->hide();
    selected_ = 0;
    updateButtons();
    QLabel& panel = *lblLegendText[k - 1];
    // The editor takes the panel's place, font and caption while the label beneath is hidden;
    // finishTextEdit shows the label again.
    txtLegendText->setGeometry(panel.geometry());
    txtLegendText->setFont(panel.font());
    txtLegendText->setPlainText(editorText(captions_[k - 1]));
    txtLegendText->selectAll();
    editedPanel_ = k;
    panel.hide();
    txtLegendText->show();
    txtLegendText->raise();
    txtLegendText->setFocus();
}

void LegendPage::finishTextEdit()
{
    if (editedPanel_ == 0) return;
    const size_t k = editedPanel_;
    // Reset before the editor is hidden: hiding it takes away the focus, and the FocusOut event
    // calls this method again. That second call then returns at once.
    editedPanel_ = 0;
    // Read before the editor is cleared, and turned back to CR LF line ends so that it can be
    // compared with the stored caption.
    const std::string text = RemoveTextEndLineFeedCharacters(storedText(txtLegendText->toPlainText()));
    txtLegendText->hide();
    txtLegendText->clear();
    if (k > lblLegendText.size()) return;
    // Opening and leaving a panel without altering its text is not reported as a change.
    if (text != captions_[k - 1]) {
        captions_[k - 1] = text;
        changed();
    }
    lblLegendText[k - 1]->setText(editorText(text));
    lblLegendText[k - 1]->show();
}

bool LegendPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (watched == picLegend) {
            canvasPressed(press->position().toPoint().x(), press->position().toPoint().y());
        } else {
            const auto found = std::find(lblLegendText.begin(), lblLegendText.end(), watched);
            if (found != lblLegendText.end()) {
                editText(static_cast<size_t>(found - lblLegendText.begin()) + 1);
                // The press ends here. A label does not handle it, so it would otherwise travel on
                // to the canvas and could select a picture box beneath the text.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtLegendText) {
        // Leaving the editor stores the text, so no separate confirmation is needed.
        finishTextEdit();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace relaywright
