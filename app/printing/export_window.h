#pragma once
// frmCreatePDF ("Export To PDF" / "Export To DXF"): the export window. Its
// setup rebuilds the diagram as a vector document (BuildVectorDrawing); for
// a PDF it lays it out on pages (ExportPageLayout) that the user scales,
// selects or, as a single page, places (export_page_placement.h); for a DXF
// it offers the version list. "Create ... File..." asks the file browser for
// a target (modes 15 and 46) and runs the exporter (ExportFile) under the
// message panel, whose "Cancel" ends a hung exporter. Settings are read at
// setup and written at close (export_window_rules.h).
//
//     frmCreatePDF window(owner);
//     if (!window.SetupPDF(name, true)) window.exec();
//
// Held items of the zoom, scale, legend and move toolbars repeat
// (HoldRepeat); the drawing zooms with the wheel, pans with the middle
// button, and in single-page mode drags the page with the left button (the
// program's drag driver; Shift binds the drag to its first axis).

#include "app/controls/hold_repeat.h"
#include "app/dialogs/form_dialog.h"
#include "app/printing/export_run.h"
#include "app/printing/export_window_rules.h"
#include "app/printing/vector_drawing.h"

#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace relaywright {

class frmCreatePDF : public FormDialog {
public:
    explicit frmCreatePDF(QWidget* parent = nullptr);
    ~frmCreatePDF() override;

    // Prepare the window; true when there is nothing to export (the message
    // has been shown and the window is not to be shown). Neither argument
    // changes what the window does.
    bool SetupPDF(const std::string& file_name, bool use_permissions);
    bool SetupDXF(const std::string& file_name, bool use_permissions);

    // The export commands ("Create ... File...", "&Save As..."): true when exported.
    bool SavePDFDocument();
    bool SaveDXFDocument();

    ExportKind ExportType = ExportKind::Pdf;
    std::string SettingsSection;
    std::string DxfVersion = "2013";

    // ---- Controls, by the form's names.
    QMenuBar* menuBar = nullptr;
    QWidget* picToolbar = nullptr;
    QToolBar* cttbZoom = nullptr; // 1 in, 2 out, 3 all pages
    QWidget* picInfo = nullptr;
    QGroupBox* fraPageSettings = nullptr;
    QLabel* lblPageSettings = nullptr;
    QGroupBox* fraDiagramScale = nullptr;
    QToolBar* cttbScale = nullptr; // 1 increase, 2 reduce, 3 fit width
    QLineEdit* ctnScaleValue = nullptr;
    QGroupBox* fraLegendScale = nullptr;
    QToolBar* cttbScaleLegend = nullptr;
    QLineEdit* ctnScaleLegendValue = nullptr;
    QGroupBox* fraPageOutput = nullptr;
    QToolBar* cttbToolbarPDF = nullptr; // Page Settings, -, Select All, Unselect All
    std::array<QRadioButton*, 2> ctradioPageOutputType{};
    QLabel* lblMovePage = nullptr;
    QToolBar* cttbMovePage = nullptr; // 1 left, 2 right, 3 up, 4 down
    QLabel* lblAlignPage = nullptr;
    std::array<QToolBar*, 3> cttbAlignPage{}; // upper, middle, lower; items left, centre, right
    QGroupBox* fraPagesSelected = nullptr;
    QLabel* lblTotalPages = nullptr;
    QGroupBox* fraVersion = nullptr;
    QComboBox* ctcomboVersion = nullptr;
    QPushButton* cmdExportFile = nullptr;
    QWidget* VDPro1 = nullptr; // the drawing

    QWidget* picMask = nullptr;
    QWidget* MessagePanel = nullptr;
    QWidget* messagePanelShadow = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdCancelExport = nullptr;
    QAction* openViewerItem = nullptr; // "Open File In PDF Viewer When Saved"
    QTimer timerZoom, timerScale, timerScaleLegend, timerMovePage, timerToolTip;

    // The toolbar items (from 1, separators not counted) as buttons.
    QToolButton* toolbarItem(QToolBar* bar, int32_t item) const;

    // ---- The window's state (tests read it).
    ExportPageLayout* layout() const { return layout_.get(); }
    const cad::Document& document() const { return drawing_.document; }
    cad::View& view() { return drawing_.document.view; }
    const PdfWindowSettings& pdfSettings() const { return pdf_; }
    bool exporting() const { return exporting_; }
    std::string tipText() const { return tipText_; }
    bool singlePage() const;

    // ---- The steps of the controls.
    bool zoomItem(int32_t item);
    bool scaleItem(int32_t item);
    bool legendItem(int32_t item);
    bool moveItem(int32_t item);
    void alignItem(int16_t vertical, int16_t horizontal);
    void selectAllPages(bool selected);
    void pageSettingsCommand();
    void outputTypeChosen(int32_t type);
    void zoomToExtents();
    // The drawing's mouse, in its pixels.
    void drawingPressed(QPoint at, Qt::MouseButton button);
    void drawingMoved(QPoint at);
    void drawingWheel(int32_t delta);
    void showTip();
    cad::Point toDrawing(QPoint pixel) const;
    QPoint toPixel(cad::Point point) const;

    // Test seams: where a run looks, and what opens a finished PDF.
    static void SetExportRunPlacesForTests(std::function<ExportRunPlaces()> places);
    static std::function<void(const std::string&)> SetPdfViewerOpener(std::function<void(const std::string&)> opener);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void buildMenus();
    void buildToolbarStrip();
    void buildInfoPanel();
    void buildMessagePanel();
    QToolBar* makeToolBar(QWidget* parent, const char* name, const std::vector<const char*>& tips, int firstPicture);
    void repeatOnHold(QToolBar* bar, int32_t items, HoldRepeat& repeat, bool (frmCreatePDF::*step)(int32_t));
    void placeControls();
    void stackFrames(const std::vector<QWidget*>& frames);
    void setPaperColour(const QColor& colour);
    void setUpWindow(const char* section);
    void rebuildDrawing();
    void showScales();
    void showPageCount();
    void showPageDescription();
    void showAlignment();
    void enableOutputControls();
    void afterScaleChange();
    void scaleFieldEntered(QLineEdit* field, bool legend);
    bool exportTo(int32_t browserMode, FileKind files, const char* extension, const std::string& version);
    void dragPage(cad::Point pressedAt);
    void writeSettings();

    VectorDrawing drawing_;
    std::unique_ptr<ExportPageLayout> layout_;
    PdfWindowSettings pdf_;
    KeptFormPlacement placement_{*this, kInsidePlacement, FormPlacement{2}}; // maximised until read
    HoldRepeat zoomRepeat_, scaleRepeat_, legendRepeat_, moveRepeat_;
    ExportCancel* cancel_ = nullptr;
    cad::Point tipPoint_;
    std::string tipText_;
    bool hasLegend_ = false;
    bool activated_ = false;
    bool exporting_ = false;
    bool closed_ = false;
    bool fieldGuard_ = false;
};

// Commands 61 and 17: the temporary folder's unused ".pdf" (".dxf") files
// deleted, a fresh temporary name taken, the window set up and shown when
// there is something to export, and the name deleted afterwards.
void ExportLadderDiagram(ExportKind kind);

} // namespace relaywright
