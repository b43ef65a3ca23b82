#include "app/symbols/editor/symbol_editor_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "app/symbols/editor/editor_stand_ins.h"
#include "app/symbols/editor/symbol_editor_canvas.h"
#include "app/symbols/editor/symbol_editor_reading.h"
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
constexpr int kGridFrameSize = 351; // the grid with room for the connection points around it
constexpr int kPreviewFrameSize = 33;

struct ToolButton {
    int32_t tool;
    const char* tip;
};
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
    const bool filled = tool == kFilledRectangleTool || tool == kFilledEllipseTool ||
                        tool == kFilledRoundedRectangleTool || tool == kFilledPolylineTool || tool == kChordTool;
    p.setBrush(filled ? QBrush(Qt::darkGray) : Qt::NoBrush);
    switch (tool) {
    case kPointerTool: {
        const QPointF arrow[] = {{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}};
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
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

std::string className(int32_t classNumber)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(classNumber, record);
    return std::string(record.ClassName, sizeof record.ClassName);
}

} // namespace

frmSymbolEditor::frmSymbolEditor(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmSymbolEditor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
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

    const int top = kMenuHeight + kToolbarHeight + 4;
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setGeometry(44, top, kGridFrameSize + 200, 18);

    buildToolButtons();

    PicRungPointers = new QFrame(this);
    PicRungPointers->setObjectName("PicRungPointers");
    PicRungPointers->setGeometry(44, top + 20, kGridFrameSize, kGridFrameSize);
    PicDrawingGrid = new SymbolDrawingGrid(*this, PicRungPointers);
    PicDrawingGrid->move((kGridFrameSize - kGridPixels) / 2, (kGridFrameSize - kGridPixels) / 2);

    const int underGrid = top + 20 + kGridFrameSize + 4;
    lblCurrentFrame = sunkenLabel(this, QRect(44, underGrid, 200, 20));
    lblCurrentFrame->setObjectName("lblCurrentFrame");
    const auto frameButton = [&](const char* tip, Qt::ArrowType arrow, int x, int32_t step) {
        auto* button = new QToolButton(this);
        button->setToolTip(QString::fromLatin1(tip));
        button->setArrowType(arrow);
        button->setGeometry(x, underGrid, 24, 20);
        connect(button, &QToolButton::clicked, this, [this, step] { standin::StepFrame(*this, step); });
        return button;
    };
    previousFrameButton = frameButton("Previous Frame", Qt::LeftArrow, 248, -1);
    nextFrameButton = frameButton("Next Frame", Qt::RightArrow, 274, 1);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setGeometry(44 + kGridFrameSize - 110, underGrid, 110, 20);

    const int previewLeft = 44 + kGridFrameSize + 12;
    auto* modifiedCaption = new QLabel(QStringLiteral("Edited"), this);
    modifiedCaption->setGeometry(previewLeft, top + 20, 60, 16);
    picModified = previewLabel(this, "picModified", QRect(previewLeft, top + 38, kPreviewFrameSize, kPreviewFrameSize));
    auto* originalCaption = new QLabel(QStringLiteral("Saved"), this);
    originalCaption->setGeometry(previewLeft, top + 80, 60, 16);
    picOriginal = previewLabel(this, "picOriginal", QRect(previewLeft, top + 98, kPreviewFrameSize, kPreviewFrameSize));

    lblStatus = sunkenLabel(this, QRect(4, kClientHeight - 24, kClientWidth - 8, 20));
    lblStatus->setObjectName("lblStatus");
}

void frmSymbolEditor::buildToolButtons()
{
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const int count = static_cast<int>(std::size(kToolButtons));
    SSPanel1->setGeometry(6, kMenuHeight + kToolbarHeight + 24, kToolButtonSize + 4, count * kToolButtonSize + 4);
    auto* group = new QButtonGroup(this);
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
        connect(button, &QToolButton::pressed, this, [this, tool = entry.tool] { SelectTool(tool); });
        SSRibbon1[entry.tool] = button;
    }
}

void frmSymbolEditor::ApplyColors()
{
    FormDialog::ApplyColors();
    const QColor face = InterfaceColor(0);
    for (QWidget* widget : {static_cast<QWidget*>(lblCurrentFrame), static_cast<QWidget*>(lblStatus),
                            static_cast<QWidget*>(PicRungPointers)})
        setBackground(widget, face);
    for (const auto& [tool, button] : SSRibbon1) setBackground(button, face);
}

void frmSymbolEditor::runLoadingSteps()
{
    SymbolEditorShared& shared = symbolEditorShared();
    buffer.EditObjects.assign(1, rw::DRAWINGOBJECT{});
    buffer.SavedObjects.assign(1, rw::DRAWINGOBJECT{});
    PRV_FormLoaded = 1;
    try {
        ClearEditSymbolForNewSymbol(shared);
        buffer.CurrentFrame = 1;
        PRV_SymbolName.clear();
        if (shared.NewSymbolFlag) {
            SetSymbolClassValues(EditSymbolClass());
        } else if (LoadSymbolForEditing(*this) != 0) {
            LoadFailed = true;
            return;
        }
        if (PRV_SymbolName.empty()) PRV_SymbolName = kUntitledSymbolName;
        setWindowTitle(editorTextOf(symbolEditorCaption(PRV_SymbolName)));
        lblCurrentFrame->setText(editorTextOf(globalValues().frameCaption(EditSymbolClass(), 1)));
        previousFrameButton->setEnabled(buffer.FrameCount > 1);
        nextFrameButton->setEnabled(buffer.FrameCount > 1);
        showClassInfo();
        ShowObjectCount();
        SSRibbon1.at(kPointerTool)->setChecked(true);
        buffer.CurrentTool = kPointerTool;
        BuildMainMenu();
        DrawOriginalPreview();
        ReDrawScreens();
        UpdateEditorStatus();
    } catch (const std::exception&) {
        ShowMessageBoxSimple("An unknown error has occured while loading the Symbol Editor. Unable to continue loading.",
                             msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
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
    buffer.defaults = ReadDrawingToolDefaults();
}

void frmSymbolEditor::SetSymbolClassValues(int32_t class_number)
{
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
    addActions({save, exit});
    connect(file, &QMenu::aboutToShow, this, [this, save] {
        PicDrawingGrid->abandonCreation();
        ReDrawScreens();
        UpdateEditorStatus();
        setFocus();
        save->setEnabled(!symbolEditorShared().EditSymbolName.empty());
    });
}

void frmSymbolEditor::SEDiagramMenuFileSelect(int32_t index)
{
    const std::string& name = symbolEditorShared().EditSymbolName;
    if (index == 0 || (index == 1 && name.empty())) {
        standin::ShowSaveSymbolAs(*this);
    } else if (index == 1) {
        int32_t error = 0;
        standin::SaveSymbolToLibrary(*this, JoinPath(libraryFolder(), symbolLibrary().fileName), name, error);
    } else if (index == 3) {
        close();
    }
}

void frmSymbolEditor::Unload()
{
    WriteDrawingToolDefaults(buffer.defaults);
    PRV_FormLoaded = 0;
    hide();
    QCoreApplication::processEvents();
    WaitForMouseRelease();
}

void frmSymbolEditor::SelectTool(int32_t tool)
{
    if (tool == buffer.CurrentTool) return;
    PicDrawingGrid->abandonCreation();
    ClearEditorSelection(buffer.EditObjects);
    if (auto button = SSRibbon1.find(tool); button != SSRibbon1.end()) button->second->setChecked(true);
    buffer.CurrentTool = tool;
    if (tool != kPointerTool) setNewObjectColorsForTool(buffer.NewObjectColors, buffer.defaults, tool);
    ReDrawScreens();
    UpdateEditorStatus();
    PicDrawingGrid->setFocus();
}

int32_t frmSymbolEditor::AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points,
                                            int32_t drawmodebit_edit, int32_t drawmodebit_run,
                                            int32_t drawmodebit_print, int32_t drawmodebit_rotate)
{
    return added(buffer.AddObjectProcedure(n, tool, points, drawmodebit_edit, drawmodebit_run, drawmodebit_print,
                                           drawmodebit_rotate));
}

int32_t frmSymbolEditor::addNewObject(int32_t tool, const ObjectPoints& points)
{
    return added(buffer.AddObjectProcedure(0, tool, points));
}

int32_t frmSymbolEditor::added(int32_t slot)
{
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
    picOriginal->setPixmap(QPixmap::fromImage(
        PicDrawingGrid->framePicture(buffer.SavedObjects, buffer.CurrentFrame)));
}

bool frmSymbolEditor::QueryClose()
{
    if (!SymbolHasChanged(buffer, symbolEditorShared())) return true;
    const int32_t answer =
        ShowMessageBoxSimple("The current symbol has changed. Would you like to save the changes?",
                             msgbox::kYesNoCancel, msgbox::kIconQuestion, 0, kProgramTitle, this);
    if (answer == msgbox::kResultNo) return true;
    if (answer != msgbox::kResultYes) return false;
    SEDiagramMenuFileSelect(1);
    if (SaveCanceled == -1) {
        SaveCanceled = 0;
        return false;
    }
    return true;
}

void frmSymbolEditor::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

// Every way out of the window runs the closing question.
void frmSymbolEditor::reject() { close(); }

void frmSymbolEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        PicDrawingGrid->escapePressed();
        return;
    }
    FormDialog::keyPressEvent(event);
}

} // namespace relaywright
