#pragma once
// frmSymbolEditor: the modal window in which one symbol of the library
// window's library is drawn, frame by frame, on a 31 x 31 unit grid. Made
// (its loading steps run in the constructor) for a new symbol or for the
// library window's selected symbol (read with LoadSymbolForEditing), set up
// with Setup, shown with exec(), and unloaded with Unload, which writes the
// drawing-tool defaults back to the settings. Closing (close box, File >
// Exit, Alt+Q) asks to save a changed symbol and stays open unless the save
// took place. Beside the grid stand the properties tab bar with the Object
// Properties and Symbol Properties pages (symbol_editor_properties.cpp, their
// decisions in property_page_rules.h) and the class's connection points.

#include "app/dialogs/form_dialog.h"
#include "app/symbols/editor/symbol_editor_model.h"
#include "app/symbols/editor/symbol_selection.h"

#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QMenuBar;
class QToolBar;
class QToolButton;
class QFrame;

namespace relaywright {

class SymbolDrawingGrid;
class EditorColourSwatch;
class VersionBox;

class frmSymbolEditor : public FormDialog {
public:
    inline static constexpr int kWindowWidth = 824;
    inline static constexpr int kWindowHeight = 517;

    explicit frmSymbolEditor(QWidget* parent = nullptr);
    ~frmSymbolEditor() override;

    // Reads the drawing-tool defaults, lays out the property pages (Object
    // Properties shown) and fills the Symbol Properties page.
    void Setup(int32_t symbol_classtype);
    void SetSymbolClassValues(int32_t class_number);
    void BuildMainMenu();
    // 0 Save As, 1 Save, 3 Exit.
    void SEDiagramMenuFileSelect(int32_t index);
    // Edit command `index` (0 Cut .. 10 Select All) after the Edit menu's
    // states are brought up to date; a gated command whose item is disabled
    // does nothing.
    void SEMenuEditSelect(int32_t index);
    // The edit toolbar's click on the item with `id` (1 Save .. 11 Delete).
    void editToolbarClick(int32_t id);
    void SetEditMenu();
    void SetEditorToolBarControls();
    // "Previous Frame" (-1) and "Next Frame" (1).
    void StepFrame(int32_t step);
    // Writes the drawing-tool defaults, marks the window unloaded, hides it
    // and waits for the mouse buttons to be released.
    void Unload();

    // The drawing tools' button press (SSRibbon1 MouseDown).
    void SelectTool(int32_t tool);
    // Adds or re-points an object (the frame-full message when there is no
    // room) and shows the frame's object count; the slot, 0 none.
    int32_t AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points, int32_t drawmodebit_edit,
                               int32_t drawmodebit_run, int32_t drawmodebit_print, int32_t drawmodebit_rotate);
    // A new object of `tool` with the drawing-tool defaults' display bits.
    int32_t addNewObject(int32_t tool, const ObjectPoints& points);
    void ShowObjectCount();
    void UpdateEditorStatus();
    void ReDrawScreens();
    // Draws the current frame of SavedObjects into picOriginal(0).
    void DrawOriginalPreview();

    // The properties area: the tab bar, the Object Properties page for the
    // selection (tool 0) or a drawing tool's defaults, the connection points.
    void BuildToolbar();
    void ShowObjectProperties(int32_t tool);
    void ShowConnectionPoints(int32_t class_number, int32_t picture_variant);
    // Page 0 "Object Properties", 1 "Symbol Properties".
    void ShowPropertiesPage(int32_t page);
    // The colour dialog of the swatches (ShowColorDialog; tests answer it).
    std::function<int32_t(int32_t initialColor)> colourChooser;

    SymbolEditBuffer buffer;
    std::string PRV_SymbolName;
    int32_t PRV_PicSize = 0;
    int32_t PRV_FormLoaded = 0;
    int16_t SaveCanceled = 0;
    bool LoadFailed = false;

    // Controls by their form names (tests).
    QMenuBar* commandbarMainMenu = nullptr;
    QToolBar* cttoolbarEdit = nullptr;
    std::array<QAction*, 16> editToolbarItems{}; // by position - 1, separators included
    std::map<int32_t, QAction*> editMenuActions;  // by menu id
    EditMenuItems editMenuItems;
    QLabel* lblInfo = nullptr;
    QFrame* SSPanel1 = nullptr;
    std::map<int32_t, QToolButton*> SSRibbon1;
    QFrame* PicRungPointers = nullptr;
    SymbolDrawingGrid* PicDrawingGrid = nullptr;
    QLabel* lblCurrentFrame = nullptr;
    QToolButton* previousFrameButton = nullptr; // cttoolbarFrameButtons item 1
    QToolButton* nextFrameButton = nullptr;     // item 2
    QLabel* Label3 = nullptr;
    QLabel* picModified = nullptr;
    QLabel* picOriginal = nullptr;
    QLabel* lblStatus = nullptr;

    QWidget* picTabToolbar = nullptr;
    QTabBar* PropertiesTabToolBar = nullptr;
    std::array<QWidget*, 2> picPropertiesWindow{};
    // Object Properties: rows by number, the caption shown without a selection.
    std::array<QFrame*, 8> picProperties{};
    QLabel* lblPropertiesCaption = nullptr;
    QLabel* lblColorCaption = nullptr; // row 6's caption
    std::array<QRadioButton*, 2> ctoptEditing{}, ctoptRunning{}, ctoptPrinting{}, ctoptRotate{};
    std::array<EditorColourSwatch*, 2> lblPropertiesColor{};
    QComboBox* ctcomboPropertiesFontSize = nullptr;
    QLineEdit* txtPropertiesText = nullptr;
    // Connection points 1..6 (element 0 unused).
    std::array<QFrame*, 7> picConnectionPoint{};
    std::array<QLabel*, 7> Image2{};
    std::array<QCheckBox*, 7> ctcheckPowerFlowBits{};
    // Symbol Properties: rows by number.
    std::array<QFrame*, 8> picPropertiesSymbol{};
    VersionBox* ctneditPropertiesVersion = nullptr;
    std::array<QRadioButton*, 3> ctoptPropertiesStyle{};
    std::array<QLabel*, 3> imgPropertiesStyle{};
    QSpinBox* ctneditPropertiesMaxContacts = nullptr;
    QCheckBox* ctcheckPropertiesMaintained = nullptr;
    QDoubleSpinBox* ctneditPropertiesAmperage = nullptr;
    std::array<QRadioButton*, 2> ctoptPropertiesCountDirection{}, ctoptPropertiesResetType{};
    QLineEdit* txtSearchTags = nullptr;

    void ApplyColors() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void buildToolButtons();
    void buildEditToolbar();
    void buildEditMenu();
    void releaseEditKeys();
    void runEditCommand(int32_t index);
    void pasteFromClipboard();
    void runLoadingSteps();
    void showClassInfo();
    // The closing question: true when the window may close.
    bool QueryClose();
    // SaveSymbolAs: the dialog, then the save under the chosen name.
    void SaveSymbolAs();
    void buildPropertiesArea(int left, int top, int width, int height);
    void buildObjectPropertiesPage();
    void buildSymbolPropertiesPage();
    void buildConnectionPoints();
    void FillSymbolPropertiesPage();
    void objectOptionChosen(int32_t row, int32_t option);
    void swatchClicked(int32_t swatch);
    void fontSizeChosen(int index);
    void objectTextChanged();
    void powerFlowBoxClicked(int32_t point);
    void afterPropertyChange();
    bool fillingObjectPage_ = false;
    void DrawModifiedPreview();
    // The frame-full message when nothing was added; the object count.
    int32_t added(int32_t slot);
};

} // namespace relaywright
