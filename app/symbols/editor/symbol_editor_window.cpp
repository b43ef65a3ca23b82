/*
 * Runs the symbol editor window: it builds the controls, loads a stored symbol or starts an empty
 * one, and turns menu, toolbar, key and tool button input into changes of one edit buffer. Edit
 * menu ids and toolbar ids are both translated to a common command index, which runEditCommand
 * carries out before refreshing the object count, pictures, enabled states and status. The
 * clipboard, symbol name and properties live in shared values outside the window, while objects,
 * current frame and tool live in the buffer. Closing compares the buffer with its saved state and
 * may run a save first.
 */
#include "app/symbols/editor/symbol_editor_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "app/symbols/editor/symbol_editor_canvas.h"
#include "app/symbols/editor/symbol_editor_reading.h"
#include "app/symbols/editor/symbol_saving.h"
#include "app/symbols/editor/symbol_selection.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace relaywright {

namespace {

constexpr int kClientWidth = frmSymbolEditor::kWindowWidth - kFrameWidthAllowance;   // 817
constexpr int kClientHeight = frmSymbolEditor::kWindowHeight - kFrameHeightAllowance; // 492
constexpr int kMenuHeight = 22;
constexpr int kToolbarHeight = 28;
constexpr int kToolButtonSize = 30;
constexpr int kGridFrameWidth = 371; // the grid with room for the connection points around it
constexpr int kGridFrameHeight = 351;
constexpr int kPreviewFrameSize = 33;

struct ToolButton {
    int32_t tool;
    const char* tip;
};
// The order here is the order of the buttons from top to bottom; the buttons themselves are looked
// up by tool number, not by position.
constexpr ToolButton kToolButtons[] = {
    {kPointerTool, "Pointer"},
    {kLineTool, "Line"},
    {kRectangleTool, "Rectangle"},
    {kFilledRectangleTool, "Filled Rectangle"},
    {kEllipseTool, "Ellipse"},
    {kFilledEllipseTool, "Filled Ellipse"},
    {kArcTool, "Arc"},
    {kChordTool, "Chord"},
    {kRoundedRectangleTool, "Rounded Rectangle"},
    {kFilledRoundedRectangleTool, "Filled Rounded Rectangle"},
    {kTextBoxTool, "Text Box"},
    {kFilledPolylineTool, "Filled Polyline"},
};

// The tool's picture on a 20 x 20 grid.
void drawToolPicture(QPainter& p, int32_t tool)
{
    p.setPen(QPen(Qt::black, 1.5));
    const QRectF box(3, 5, 14, 10);
    // The chord counts as filled although its tip does not say so.
    const bool filled = tool == kFilledRectangleTool || tool == kFilledEllipseTool ||
                        tool == kFilledRoundedRectangleTool || tool == kFilledPolylineTool || tool == kChordTool;
    p.setBrush(filled ? QBrush(Qt::darkGray) : Qt::NoBrush);
    switch (tool) {
    case kPointerTool: {
        const QPointF arrow[] = {{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}};
        // Replaces the brush chosen above, so the arrow is white inside with a black outline.
        p.setBrush(Qt::white);
        p.drawPolygon(arrow, 7);
        break;
    }
    case kLineTool:
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case kRectangleTool:
    case kFilledRectangleTool:
        p.drawRect(box);
        break;
    case kEllipseTool:
    case kFilledEllipseTool:
        p.drawEllipse(box);
        break;
    case kArcTool:
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // so 0 and 180 * 16 = 2880 give the upper half of the circle.
        p.drawArc(QRectF(3, 3, 14, 14), 0, 180 * 16);
        break;
    case kChordTool:
        p.drawChord(QRectF(3, 3, 14, 14), 0, 180 * 16);
        break;
    case kRoundedRectangleTool:
    case kFilledRoundedRectangleTool:
        p.drawRoundedRect(box, 4, 4);
        break;
    case kTextBoxTool:
        p.drawRect(box);
        p.setFont(QFont("Arial", 7));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
        break;
    case kFilledPolylineTool: {
        const QPointF shape[] = {{3, 16}, {7, 4}, {12, 10}, {17, 3}, {16, 16}};
        p.drawPolygon(shape, 5);
        break;
    }
    default:
        break;
    }
}

struct EditToolbarItem {
    int32_t id; // 0 a separator
    const char* tip;
};
// A position in this table is also the index into editToolbarItems and into the result of
// editToolbarStates, so separators take up a place and the three must stay in step. The ids are
// not in display order. The degree signs are UTF-8 bytes, which is why the tips are read with
// fromUtf8.
constexpr EditToolbarItem kEditToolbarItems[16] = {
    {1, "Save Symbol"},  {0, ""}, {2, "Cut"}, {3, "Copy"}, {4, "Paste"}, {0, ""},
    {11, "Delete"},      {0, ""}, {8, "Rotate Object -90\xC2\xB0"}, {7, "Rotate Object+90\xC2\xB0"},
    {0, ""},             {9, "Move Forward"}, {10, "Move Backward"}, {0, ""},
    {5, "Rotate Frame +90\xC2\xB0"}, {6, "Rotate Frame -90\xC2\xB0"},
};

// A quarter-turn arrow round the middle of a 20 x 20 picture.
void drawTurnArrow(QPainter& p, bool clockwise, bool frame)
{
    if (frame) p.drawRect(QRectF(2.5, 2.5, 15, 15));
    // Starts at the top (90 * 16) and covers three quarters of the circle; a negative span runs
    // clockwise in Qt.
    p.drawArc(QRectF(5, 5, 10, 10), 90 * 16, (clockwise ? -270 : 270) * 16);
    const QPointF tip(10, 5);
    // Puts the two strokes of the arrow head left or right of the tip: clockwise they end at (7,
    // 2.5) and (7, 7.5), so the head points right.
    const double side = clockwise ? -1 : 1;
    p.drawLine(tip, tip + QPointF(side * 3, -2.5));
    p.drawLine(tip, tip + QPointF(side * 3, 2.5));
}

// The edit toolbar's picture of command `id` on a 20 x 20 grid.
void drawEditPicture(QPainter& p, int32_t id)
{
    p.setPen(QPen(Qt::black, 1.2));
    switch (id) {
    case 1: // a disk
        p.drawRect(QRectF(3, 3, 14, 14));
        p.fillRect(QRectF(6, 3.5, 8, 5), Qt::darkGray);
        p.drawRect(QRectF(6, 11, 8, 6));
        break;
    case 2: // scissors
        p.drawEllipse(QRectF(3, 12, 5, 5));
        p.drawEllipse(QRectF(12, 12, 5, 5));
        p.drawLine(QPointF(7, 12), QPointF(13, 3));
        p.drawLine(QPointF(13, 12), QPointF(7, 3));
        break;
    case 3: // two sheets
        p.drawRect(QRectF(3, 3, 9, 11));
        // The white fill hides the part of the first sheet that lies under the second.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 6, 9, 11));
        break;
    case 4: // a board and a sheet
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRect(QRectF(3, 4, 11, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 8, 8, 10));
        break;
    case 11: // a cross
        p.setPen(QPen(Qt::darkRed, 2.5));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    case 7:
    case 8:
        drawTurnArrow(p, id == 7, false);
        break;
    case 5:
    case 6:
        drawTurnArrow(p, id == 5, true);
        break;
    case 9:
    case 10: // a sheet over (under) another
        // The white sheet is the moved one: for 9 it is drawn first and for 10 second, with the
        // grey sheet taking the other place.
        p.setBrush(id == 9 ? Qt::white : Qt::darkGray);
        p.drawRect(QRectF(3, 3, 10, 10));
        p.setBrush(id == 9 ? Qt::darkGray : Qt::white);
        p.drawRect(QRectF(7, 7, 10, 10));
        break;
    default:
        break;
    }
}

QLabel* sunkenLabel(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(geometry);
    label->setAutoFillBackground(true);
    return label;
}

QLabel* previewLabel(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Both roles are set because this serves labels and frames, which paint with Window, as well
    // as tool buttons, which use Button.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

std::string className(int32_t classNumber)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(classNumber, record);
    // Built with an explicit length, so the name needs no terminator; whatever pads the fixed-size
    // field is returned with it.
    return std::string(record.ClassName, sizeof record.ClassName);
}

} // namespace

frmSymbolEditor::frmSymbolEditor(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmSymbolEditor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    // The controls have to exist before the loading steps, which write into the labels, buttons
    // and grid. A failed load does not stop construction; it is recorded in LoadFailed.
    buildControls();
    runLoadingSteps();
    finishLoading();
    CenterFormOnScreen(*this);
}

frmSymbolEditor::~frmSymbolEditor() = default;

void frmSymbolEditor::buildControls()
{
    commandbarMainMenu = new QMenuBar(this);
    commandbarMainMenu->setGeometry(0, 0, kClientWidth, kMenuHeight);
    cttoolbarEdit = new QToolBar(this);
    cttoolbarEdit->setObjectName("cttoolbarEdit");
    cttoolbarEdit->setGeometry(0, kMenuHeight, kClientWidth, kToolbarHeight);
    buildEditToolbar();

    // The vertical layout hangs on this value: 22 + 28 + 4 = 54. The grid frame starts 20 lower at
    // 74, and the row under it at 74 + 351 + 4 = 429.
    const int top = kMenuHeight + kToolbarHeight + 4;
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setGeometry(44, top, kGridFrameWidth + 40, 18);

    buildToolButtons();

    PicRungPointers = new QFrame(this);
    PicRungPointers->setObjectName("PicRungPointers");
    PicRungPointers->setGeometry(44, top + 20, kGridFrameWidth, kGridFrameHeight);
    PicDrawingGrid = new SymbolDrawingGrid(*this, PicRungPointers);
    // Centres the grid in its frame, leaving an equal margin on opposite sides for the connection
    // points.
    PicDrawingGrid->move((kGridFrameWidth - kGridPixels) / 2, (kGridFrameHeight - kGridPixels) / 2);
    buildConnectionPoints();

    const int underGrid = top + 20 + kGridFrameHeight + 4;
    lblCurrentFrame = sunkenLabel(this, QRect(44, underGrid, 200, 20));
    lblCurrentFrame->setObjectName("lblCurrentFrame");
    // The helper may capture locals by reference because it is used only within this method. The
    // click handler outlives the method, so it holds just the window pointer and its own copy of
    // the step.
    const auto frameButton = [&](const char* tip, Qt::ArrowType arrow, int x, int32_t step) {
        auto* button = new QToolButton(this);
        button->setToolTip(QString::fromLatin1(tip));
        button->setArrowType(arrow);
        button->setGeometry(x, underGrid, 24, 20);
        connect(button, &QToolButton::clicked, this, [this, step] { StepFrame(step); });
        return button;
    };
    previousFrameButton = frameButton("Previous Frame", Qt::LeftArrow, 248, -1);
    nextFrameButton = frameButton("Next Frame", Qt::RightArrow, 274, 1);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setGeometry(44 + kGridFrameWidth - 110, underGrid, 110, 20);

    const int previewLeft = 44 + kGridFrameWidth + 8;
    auto* modifiedCaption = new QLabel(QStringLiteral("Edited"), this);
    modifiedCaption->setGeometry(previewLeft, top + 20, 60, 16);
    picModified = previewLabel(this, "picModified", QRect(previewLeft, top + 38, kPreviewFrameSize, kPreviewFrameSize));
    auto* originalCaption = new QLabel(QStringLiteral("Saved"), this);
    originalCaption->setGeometry(previewLeft, top + 80, 60, 16);
    picOriginal = previewLabel(this, "picOriginal", QRect(previewLeft, top + 98, kPreviewFrameSize, kPreviewFrameSize));

    lblStatus = sunkenLabel(this, QRect(4, kClientHeight - 24, kClientWidth - 8, 20));
    lblStatus->setObjectName("lblStatus");

    // The properties area takes what is left on the right: it starts at 423 + 33 + 6 = 462 and is
    // 817 - 462 - 4 = 351 wide, ending level with the row under the grid.
    const int propertiesLeft = previewLeft + kPreviewFrameSize + 6;
    buildPropertiesArea(propertiesLeft, top, kClientWidth - propertiesLeft - 4, underGrid + 20 - top);
}

void frmSymbolEditor::buildToolButtons()
{
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const int count = static_cast<int>(std::size(kToolButtons));
    // The height follows from the table: 12 buttons of 30 plus 4 for the border make 364, so a new
    // entry lengthens the panel by itself.
    SSPanel1->setGeometry(6, kMenuHeight + kToolbarHeight + 24, kToolButtonSize + 4, count * kToolButtonSize + 4);
    auto* group = new QButtonGroup(this);
    // Keeps one tool checked at a time, so checking a button in code also releases the previous
    // one.
    group->setExclusive(true);
    int y = 2;
    for (const ToolButton& entry : kToolButtons) {
        auto* button = new QToolButton(SSPanel1);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(QString::fromLatin1(entry.tip));
        button->setIcon(drawnIcon(20, [tool = entry.tool](QPainter& p) { drawToolPicture(p, tool); }));
        button->setGeometry(2, y, kToolButtonSize, kToolButtonSize);
        y += kToolButtonSize;
        group->addButton(button);
        // Reacts to the press rather than the finished click. SelectTool checks the button in
        // code, which does not emit pressed, so it does not call itself again.
        connect(button, &QToolButton::pressed, this, [this, tool = entry.tool] { SelectTool(tool); });
        SSRibbon1[entry.tool] = button;
    }
}

void frmSymbolEditor::buildEditToolbar()
{
    for (size_t i = 0; i < std::size(kEditToolbarItems); ++i) {
        const EditToolbarItem& item = kEditToolbarItems[i];
        if (item.id == 0) {
            // Separators are stored too, which keeps the index equal to the position in
            // kEditToolbarItems.
            editToolbarItems[i] = cttoolbarEdit->addSeparator();
            continue;
        }
        QAction* action = cttoolbarEdit->addAction(
            drawnIcon(20, [id = item.id](QPainter& p) { drawEditPicture(p, id); }), QString::fromUtf8(item.tip));
        action->setToolTip(QString::fromUtf8(item.tip));
        // The id is copied into the handler, since the handler runs long after this loop has
        // ended.
        connect(action, &QAction::triggered, this, [this, id = item.id] { editToolbarClick(id); });
        editToolbarItems[i] = action;
    }
}

void frmSymbolEditor::ApplyColors()
{
    FormDialog::ApplyColors();
    // Applied after the base class has done its colouring, so the face colour wins on these
    // widgets.
    const QColor face = InterfaceColor(0);
    for (QWidget* widget : {static_cast<QWidget*>(lblCurrentFrame), static_cast<QWidget*>(lblStatus),
                            static_cast<QWidget*>(PicRungPointers)})
        setBackground(widget, face);
    for (const auto& [tool, button] : SSRibbon1) setBackground(button, face);
}

void frmSymbolEditor::runLoadingSteps()
{
    SymbolEditorShared& shared = symbolEditorShared();
    // An array of one blank element means no objects: slot 0 is a placeholder and real objects
    // start at 1.
    buffer.EditObjects.assign(1, rw::DRAWINGOBJECT{});
    buffer.SavedObjects.assign(1, rw::DRAWINGOBJECT{});
    PRV_FormLoaded = 1;
    try {
        // Runs before the branch, so that loading a stored symbol writes over cleared values and
        // not over those of the symbol edited before.
        ClearEditSymbolForNewSymbol(shared);
        buffer.CurrentFrame = 1;
        PRV_SymbolName.clear();
        if (shared.NewSymbolFlag) {
            // A new symbol takes its frame count from the class already set; a stored one gets it
            // from its directory entry while loading. Either way FrameCount is set before the
            // frame buttons and captions below use it.
            SetSymbolClassValues(EditSymbolClass());
        } else if (LoadSymbolForEditing(*this) != 0) {
            // LoadSymbolForEditing has handled its own messages, so this only records the failure
            // and skips the remaining steps.
            LoadFailed = true;
            return;
        }
        // Only the caption name is replaced. EditSymbolName is a separate value, and it is the one
        // that decides between Save and Save As.
        if (PRV_SymbolName.empty()) PRV_SymbolName = kUntitledSymbolName;
        setWindowTitle(editorTextOf(symbolEditorCaption(PRV_SymbolName)));
        lblCurrentFrame->setText(editorTextOf(globalValues().frameCaption(EditSymbolClass(), 1)));
        previousFrameButton->setEnabled(buffer.FrameCount > 1);
        nextFrameButton->setEnabled(buffer.FrameCount > 1);
        showClassInfo();
        ShowConnectionPoints(EditSymbolClass(), buffer.PRV_PicSize);
        ShowObjectCount();
        SSRibbon1.at(kPointerTool)->setChecked(true);
        // Set directly and not through SelectTool, which would redraw and refresh before the
        // remaining loading steps have run.
        buffer.CurrentTool = kPointerTool;
        BuildMainMenu();
        DrawOriginalPreview();
        ReDrawScreens();
        SetEditorToolBarControls();
        UpdateEditorStatus();
        ShowObjectProperties(kPointerTool);
    } catch (const std::exception&) {
        ShowMessageBoxSimple("An unknown error has occurred while loading the Symbol Editor. Unable to continue loading.",
                             msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
        // The exception ends here, so the code that opens the window has to look at LoadFailed to
        // learn of it.
        LoadFailed = true;
    }
}

void frmSymbolEditor::showClassInfo()
{
    lblInfo->setText(editorTextOf(symbolInfoText(globalValues().classTypeName(EditSymbolClassType()),
                                                 className(EditSymbolClass()), buffer.FrameCount)));
}

void frmSymbolEditor::Setup(int32_t)
{
    // These defaults live in the buffer while the window is open, and Unload writes them back.
    buffer.defaults = ReadDrawingToolDefaults();
    ShowPropertiesPage(0);
    FillSymbolPropertiesPage();
}

void frmSymbolEditor::SetSymbolClassValues(int32_t class_number)
{
    // At least one frame, even for a class that reports 0. StepFrame clamps between 1 and
    // FrameCount, and std::clamp is undefined when the upper bound is below the lower.
    buffer.FrameCount = std::max(1, GETCLASSMAXFRAMES(class_number));
}

void frmSymbolEditor::BuildMainMenu()
{
    commandbarMainMenu->clear();
    QMenu* file = commandbarMainMenu->addMenu(QStringLiteral("&File"));
    file->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    QAction* save = file->addAction(QStringLiteral("Save"), this, [this] { SEDiagramMenuFileSelect(1); });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    file->addAction(QStringLiteral("Save As..."), this, [this] { SEDiagramMenuFileSelect(0); });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit..."), this, [this] { SEDiagramMenuFileSelect(3); });
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    // Registers the two actions with the window as well as the menu, so their shortcuts also
    // belong to the window.
    addActions({save, exit});
    // Opening the menu drops a half-drawn object first, so that a save works on finished objects
    // only.
    connect(file, &QMenu::aboutToShow, this, [this, save] {
        PicDrawingGrid->abandonCreation();
        ReDrawScreens();
        UpdateEditorStatus();
        setFocus();
        // Save needs a name to save under; Save As stays available without one.
        save->setEnabled(!symbolEditorShared().EditSymbolName.empty());
    });
    buildEditMenu();
}

void frmSymbolEditor::buildEditMenu()
{
    QMenu* edit = commandbarMainMenu->addMenu(QStringLiteral("&Edit"));
    edit->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    editMenuItems = initialEditMenuItems();
    editMenuActions.clear();
    // Keyed by menu id. Items without an entry here have no shortcut and are reached through the
    // menu alone.
    const std::map<int32_t, QKeySequence> keys{{20, QKeySequence(Qt::CTRL | Qt::Key_X)},
                                               {21, QKeySequence(Qt::CTRL | Qt::Key_C)},
                                               {22, QKeySequence(Qt::CTRL | Qt::Key_V)},
                                               {23, QKeySequence(Qt::Key_Delete)},
                                               {25, QKeySequence(Qt::CTRL | Qt::Key_F)},
                                               {26, QKeySequence(Qt::CTRL | Qt::Key_B)},
                                               {31, QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto& [id, item] : editMenuItems) {
        // Each of these ids begins a new group, so the separator goes in ahead of its item.
        if (id == 23 || id == 25 || id == 27 || id == 29 || id == 31) edit->addSeparator();
        QAction* action = edit->addAction(QString::fromUtf8(item.caption), this,
                                          [this, menuId = id] { SEMenuEditSelect(editCommandOfMenuId(menuId)); });
        if (const auto key = keys.find(id); key != keys.end()) {
            action->setShortcut(key->second);
            addAction(action);
        }
        editMenuActions[id] = action;
    }
    // The enabled states are worked out last, after the unfinished object is gone, so they
    // describe what the user will see beside the open menu.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        PicDrawingGrid->abandonCreation();
        ReDrawScreens();
        UpdateEditorStatus();
        setFocus();
        SetEditMenu();
    });
    connect(edit, &QMenu::aboutToHide, this, [this] { releaseEditKeys(); });
}

// The keys always reach SEMenuEditSelect, which asks the rules afresh; only the open menu shows them.
void frmSymbolEditor::releaseEditKeys()
{
    // Qt does not fire the shortcut of a disabled action. A state left from the last opening would
    // block a key even after the selection or clipboard had changed.
    for (const auto& [id, action] : editMenuActions) action->setEnabled(true);
}

void frmSymbolEditor::SetEditMenu()
{
    // The namespace qualifier is needed: inside the class the plain name finds this member and not
    // the free function that works out captions and enabled states.
    relaywright::SetEditMenu(editMenuItems, buffer, symbolEditorShared().SymbolEditorClipboard);
    for (const auto& [id, item] : editMenuItems) {
        QAction* action = editMenuActions.at(id);
        action->setText(QString::fromUtf8(item.caption));
        action->setEnabled(item.enabled);
    }
}

void frmSymbolEditor::SetEditorToolBarControls()
{
    const auto states = editToolbarStates(buffer, symbolEditorShared().SymbolEditorClipboard);
    // Relies on the states having the same order as the table; entries for separators are passed
    // over.
    for (size_t i = 0; i < states.size(); ++i)
        if (kEditToolbarItems[i].id != 0) editToolbarItems[i]->setEnabled(states[i]);
    // The properties shown depend on the same selection, so they are refreshed together with the
    // buttons.
    ShowObjectProperties(buffer.CurrentTool);
}

void frmSymbolEditor::SEMenuEditSelect(int32_t index)
{
    SetEditMenu();
    const int32_t gate = gatingMenuId(index);
    // A gate of 0 means that no menu item governs the command, so it may run at once. Otherwise
    // the item's freshly computed state decides.
    const bool enabled = gate == 0 || editMenuItems.at(gate).enabled;
    // SetEditMenu has just disabled the actions that do not apply now; this turns them on again so
    // later shortcuts still arrive. The decision above was read from the items, not the actions.
    releaseEditKeys();
    if (enabled) runEditCommand(index);
}

void frmSymbolEditor::editToolbarClick(int32_t id)
{
    // Drops a half-drawn object before saving or editing, so the command sees only finished ones.
    PicDrawingGrid->abandonCreation();
    if (id == 1)
        SEDiagramMenuFileSelect(1);
    else
        runEditCommand(editCommandOfToolbarId(id));
    // Covers the save branch, which does not pass through runEditCommand and its refresh.
    SetEditorToolBarControls();
}

void frmSymbolEditor::runEditCommand(int32_t index)
{
    EditObjectArray& clipboard = symbolEditorShared().SymbolEditorClipboard;
    EditObjectArray& objects = buffer.EditObjects;
    switch (index) {
    case 0:
        // Cut is copy followed by delete, and the order matters: after the deletion there would be
        // no highlighted objects left to collect.
        CollectHighlightedObjects(clipboard, objects);
        DeleteSelectedObjects(objects);
        break;
    case 1:
        CollectHighlightedObjects(clipboard, objects);
        break;
    case 2:
        pasteFromClipboard();
        break;
    case 3:
        DeleteSelectedObjects(objects);
        break;
    case 4:
        MoveForward(buffer);
        break;
    case 5:
        MoveBackward(buffer);
        break;
    case 6:
    case 7:
        // Both turns share one call; the flag alone tells command 6 from command 7. Frame rotation
        // below works the same way with 9.
        EditRotateObjects(objects, index == 6);
        break;
    case 8:
    case 9:
        RotateFrame(buffer, index == 9);
        break;
    case 10:
        // The caption doubles as the state of this toggle: with any other text the command clears
        // the selection. SetEditMenu refreshes it just before a menu or key command gets here.
        if (editMenuItems[31].caption == "Select &All") {
            // Has to precede the selecting, because a change of tool clears the selection.
            SelectTool(kPointerTool);
            selectAllInFrame(buffer);
        } else {
            ClearEditorSelection(objects);
        }
        break;
    default:
        // An unknown command changes nothing, so the refresh below is skipped.
        return;
    }
    ShowObjectCount();
    ReDrawScreens();
    SetEditorToolBarControls();
    UpdateEditorStatus();
}

void frmSymbolEditor::pasteFromClipboard()
{
    // A copy, so the paste works on a fixed set of objects whatever happens to the shared
    // clipboard while a message is open.
    const EditObjectArray clipboard = symbolEditorShared().SymbolEditorClipboard;
    // Slot 0 is a placeholder, so a clipboard of size 1 is empty.
    if (clipboard.size() < 2) return;
    QAction* paste = editMenuActions.at(22);
    // Keeps Paste from being started again while one of the message boxes below is up; it is
    // enabled again on both paths.
    paste->setEnabled(false);
    // Checked before anything is added, so a clipboard that does not fit is refused whole and not
    // pasted in part.
    if (pasteOverfillsFrame(buffer, clipboard)) {
        ShowMessageBoxSimple(pasteLimitMessage(), msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
    } else {
        // Only a notice: the paste goes on afterwards. The size less 1 leaves out slot 0, so an
        // array of 6 is reported as 5 objects.
        if (clipboardOversized(clipboard))
            ShowMessageBoxSimple(pasteOversizeMessage(clipboard.size() - 1), msgbox::kOk, msgbox::kIconInformation, 0,
                                 kProgramTitle, this);
        // Done before pasting, because a change of tool clears the selection and would otherwise
        // act on the pasted objects too.
        SelectTool(kPointerTool);
        pasteObjects(buffer, clipboard);
    }
    paste->setEnabled(true);
}

void frmSymbolEditor::StepFrame(int32_t step)
{
    PicDrawingGrid->SetArcPointPhase(0);
    // Stops at the ends instead of wrapping: with 4 frames, stepping on from 4 gives 5, clamped to
    // 4, and stepping back from 1 stays at 1.
    const int32_t frame = std::clamp(buffer.CurrentFrame + step, 1, buffer.FrameCount);
    if (frame != buffer.CurrentFrame) {
        // Deleting and copying go through the whole object array, so a selection left in a hidden
        // frame would be caught by the next command.
        ClearEditorSelection(buffer.EditObjects);
        buffer.CurrentFrame = frame;
        lblCurrentFrame->setText(editorTextOf(globalValues().frameCaption(EditSymbolClass(), frame)));
        ReDrawScreens();
        // ReDrawScreens renews the grid and the edited preview but not the saved one, which has to
        // follow the frame as well.
        DrawOriginalPreview();
        SetEditorToolBarControls();
    }
    ShowObjectCount();
    UpdateEditorStatus();
}

void frmSymbolEditor::SEDiagramMenuFileSelect(int32_t index)
{
    const std::string& name = symbolEditorShared().EditSymbolName;
    // A plain save of a symbol that has no name yet becomes Save As.
    if (index == 0 || (index == 1 && name.empty())) {
        SaveSymbolAs();
    } else if (index == 1) {
        int32_t error = 0;
        // The result is not passed on from here. QueryClose finds out whether a save took place by
        // asking again whether the symbol has changed.
        SaveSymbolToLibrary(*this, JoinPath(libraryFolder(), symbolLibrary().fileName), name, error);
    } else if (index == 3) {
        close();
    }
}

void frmSymbolEditor::Unload()
{
    WriteDrawingToolDefaults(buffer.defaults);
    PRV_FormLoaded = 0;
    hide();
    // Lets Qt process the hiding before the wait for the mouse button begins.
    QCoreApplication::processEvents();
    WaitForMouseRelease();
}

void frmSymbolEditor::SelectTool(int32_t tool)
{
    // Picking the current tool again does nothing, so a selection or an unfinished object survives
    // it.
    if (tool == buffer.CurrentTool) return;
    PicDrawingGrid->abandonCreation();
    ClearEditorSelection(buffer.EditObjects);
    // Not every caller comes from a button: paste and Select All switch the tool in code, so the
    // matching button is checked here.
    if (auto button = SSRibbon1.find(tool); button != SSRibbon1.end()) button->second->setChecked(true);
    buffer.CurrentTool = tool;
    // The pointer creates no objects, so the colours of the last drawing tool are kept.
    if (tool != kPointerTool) setNewObjectColorsForTool(buffer.NewObjectColors, buffer.defaults, tool);
    ReDrawScreens();
    SetEditorToolBarControls();
    UpdateEditorStatus();
    PicDrawingGrid->setFocus();
}

int32_t frmSymbolEditor::AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points,
                                            int32_t drawmodebit_edit, int32_t drawmodebit_run,
                                            int32_t drawmodebit_print, int32_t drawmodebit_rotate)
{
    // The buffer does the adding; this wrapper passes the resulting slot through added, so the
    // user sees a full frame reported and the count renewed.
    return added(buffer.AddObjectProcedure(n, tool, points, drawmodebit_edit, drawmodebit_run, drawmodebit_print,
                                           drawmodebit_rotate));
}

int32_t frmSymbolEditor::addNewObject(int32_t tool, const ObjectPoints& points)
{
    return added(buffer.AddObjectProcedure(0, tool, points));
}

int32_t frmSymbolEditor::added(int32_t slot)
{
    // Slot 0 never holds an object, so it serves as the sign that the frame had no room. It is
    // returned unchanged for the caller to test.
    if (slot == 0)
        ShowMessageBoxSimple(frameFullMessage(), msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
    ShowObjectCount();
    return slot;
}

void frmSymbolEditor::ShowObjectCount()
{
    Label3->setText(QString::fromStdString(objectCountText(buffer.objectsInCurrentFrame())));
}

void frmSymbolEditor::UpdateEditorStatus()
{
    const QString text = editorTextOf(PicDrawingGrid->statusText());
    if (lblStatus->text() != text) lblStatus->setText(text);
}

void frmSymbolEditor::ReDrawScreens()
{
    PicDrawingGrid->ReDrawScreens();
    DrawModifiedPreview();
}

void frmSymbolEditor::DrawModifiedPreview()
{
    picModified->setPixmap(QPixmap::fromImage(
        PicDrawingGrid->framePicture(buffer.EditObjects, buffer.CurrentFrame)));
}

void frmSymbolEditor::DrawOriginalPreview()
{
    // Uses the same drawing and frame number as the edited preview but the saved objects, so the
    // two pictures can be compared directly.
    picOriginal->setPixmap(QPixmap::fromImage(
        PicDrawingGrid->framePicture(buffer.SavedObjects, buffer.CurrentFrame)));
}

bool frmSymbolEditor::QueryClose()
{
    // The return value means that the window may close. Without changes the question is not asked.
    if (!SymbolHasChanged(buffer, symbolEditorShared())) return true;
    const int32_t answer =
        ShowMessageBoxSimple("The current symbol has changed. Would you like to save the changes?",
                             msgbox::kYesNoCancel, msgbox::kIconQuestion, 0, kProgramTitle, this);
    if (answer == msgbox::kResultNo) return true;
    // Cancel, like any answer other than Yes or No, keeps the window open.
    if (answer != msgbox::kResultYes) return false;
    SaveCanceled = 0; // only this save's Save As may keep the window open
    SEDiagramMenuFileSelect(1);
    // -1 marks a Save As that was cancelled. The mark is cleared again so it cannot influence a
    // later closing.
    if (SaveCanceled == -1) {
        SaveCanceled = 0;
        return false;
    }
    // A save that did not take place (the version question answered No, a
    // locked library, a failed write) leaves the symbol changed: the window stays.
    return !SymbolHasChanged(buffer, symbolEditorShared());
}

void frmSymbolEditor::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Calls done directly because reject is overridden to call close, which would lead back here.
    // The dialog ends as Rejected even after a successful save.
    done(QDialog::Rejected);
}

// Every way out of the window runs the closing question.
void frmSymbolEditor::reject() { close(); }

void frmSymbolEditor::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject and so start closing the window. Here the key goes
    // to the grid instead, and the return keeps it from the base class.
    if (event->key() == Qt::Key_Escape) {
        PicDrawingGrid->escapePressed();
        SetEditorToolBarControls();
        return;
    }
    FormDialog::keyPressEvent(event);
}

} // namespace relaywright
