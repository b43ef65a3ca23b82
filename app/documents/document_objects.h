#pragma once
// Pictures and text frames in the text documents: inserting a picture file
// (chosen through frmLoad, "Insert Image Path"/"Insert Image Type" written
// only after a successful insertion), the picture size dialog with the two
// "Document Image Properties" modes, inserting a text frame and its
// attributes dialog, and the frame markers and table grid lines a pane draws.
//
// A picture is kept in the document as encoded bytes (its own resource, never
// a path): the saving mode says which (0 PNG, 1 the file's own PNG or JPEG
// bytes, else PNG, 2 JPEG); the size mode how big a new picture is (0 its own
// size, 1 the text width, 2 within the page's text area, 3 its own size
// shrunk to fit the text area).

#include "app/dialogs/form_dialog.h"

#include <QImage>
#include <QSizeF>
#include <QTextImageFormat>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPainter;
class QPushButton;
class QSpinBox;
class QTextCursor;
class QTextDocument;

namespace relaywright {

class DocumentPane;

// "Document Image Properties".
inline constexpr int32_t kDefaultImageSavingMode = 1, kDefaultImageSizeMode = 3;
struct ImageModes {
    int32_t saving = kDefaultImageSavingMode; // 0..2
    int32_t size = kDefaultImageSizeMode;     // 0..3
};
ImageModes readImageModes();
void writeImageModes(const ImageModes& modes);

// A picture's size in layout units (96 an inch) from its pixels and resolution.
QSizeF naturalPictureSize(const QImage& image);
// The size a new picture gets under size mode `mode` in a text area of `area`.
QSizeF fittedPictureSize(QSizeF natural, int32_t mode, QSizeF area);
// Inserts the picture file at the cursor as the document's own resource;
// throws std::runtime_error with the reason when the file is no picture.
void insertPictureFile(QTextCursor& cursor, const std::string& path, const ImageModes& modes, QSizeF area);

void InsertDocumentImage(int32_t document);
void ShowDocumentImageProperties(int32_t document);
void InsertDocumentTextFrame(int32_t document);
void ShowTextFrameAttributes(int32_t document);
// 0 control characters, 1 frame markers, 2 table grid lines: switches the display on or off.
void ToggleDocumentMarkers(int32_t document, int32_t which);
// Draws the frame markers and grid lines the pane's content asks for.
void paintObjectMarkers(QPainter& painter, const DocumentPane& pane);

// The picture size dialog: width and height in percent of the picture's own
// size, and the two modes.
class frmDocumentImageProperties : public FormDialog {
public:
    explicit frmDocumentImageProperties(QWidget* parent = nullptr);
    void Setup(QSizeF natural, QSizeF current, const ImageModes& modes);

    bool PRV_Ok = false;
    QSizeF PRV_Size;
    ImageModes PRV_Modes;

    QSpinBox* txtWidth = nullptr;
    QSpinBox* txtHeight = nullptr;
    QCheckBox* chkProportional = nullptr;
    QComboBox* cboSizeMode = nullptr;
    QComboBox* cboSavingMode = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void keepProportions(bool widthChanged);
    QSizeF natural_;
    bool adjusting_ = false;
};

// The text frame attributes: width and height in inches, border, position.
class frmTextFrameAttributes : public FormDialog {
public:
    explicit frmTextFrameAttributes(QWidget* parent = nullptr);
    void Setup(double widthInches, double heightInches, int32_t border, int32_t position);

    bool PRV_Ok = false;
    double PRV_Width = 0, PRV_Height = 0;
    int32_t PRV_Border = 1;
    int32_t PRV_Position = 0; // 0 in the text, 1 left, 2 right

    QDoubleSpinBox* txtWidth = nullptr;
    QDoubleSpinBox* txtHeight = nullptr;
    QSpinBox* txtBorder = nullptr;
    QComboBox* cboPosition = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace relaywright
