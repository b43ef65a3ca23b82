/*
 * Runs the wire-label commands and the toolbar that starts them. A click is checked against the
 * button's enabled state, the button is let up, its command runs and the interface is refreshed.
 * The label page, with the template's name in it, is kept by the engine: the set-up and the
 * removal read a copy, change it, write it back and mark the diagram modified. DocumentServices
 * carries what is shown (caption, placeholder or labels) and the built state, which goes to 0 when
 * the template changes and takes a build's result afterwards.
 */
#include "app/documents/wire_label_commands.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/main_view_state.h"
#include "app/documents/apply_labels_dialog.h"
#include "app/documents/document_events.h"
#include "app/documents/document_print_preview.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_services.h"
#include "app/documents/label_page.h"
#include "app/documents/label_page_dialog.h"
#include "app/documents/label_text.h"
#include "app/files/service_calls.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QAction>
#include <QApplication>
#include <QPainter>

namespace relaywright {

namespace {

constexpr int32_t kGet = 0, kSet = 1;
constexpr int32_t kWhite = 0xFFFFFF;

// These numbers are also the indexes into the toolbar's button array and the `item` of its control
// states, so they cannot be renumbered to suit the left-to-right order.
enum LabelButton : int32_t { kPrintButton = 0, kSetupButton = 1, kRemoveButton = 2, kApplyButton = 3 };

// Draws in a 20 by 20 square, the icon size set in the constructor: first the sheet, then the
// button's own mark over it.
void drawButtonPicture(QPainter& p, int32_t button)
{
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    // A small sheet of labels under every picture.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 2.5, 13, 15));
    p.setBrush(QColor(250, 236, 170));
    // The rows start at 4.5, 8.5 and 12.5; the last ends at 15, inside the sheet's lower edge at
    // 17.5.
    for (int row = 0; row < 3; ++row) p.drawRect(QRectF(5.5, 4.5 + row * 4, 9, 2.5));
    switch (button) {
    case kPrintButton:
        p.setBrush(QColor(200, 200, 200));
        // Covers the third label row, so it has to be drawn after the rows.
        p.drawRect(QRectF(1.5, 11.5, 17, 6));
        break;
    case kApplyButton:
        p.setPen(QPen(QColor(30, 120, 40), 2));
        p.drawLine(QPointF(9, 14), QPointF(12, 17));
        p.drawLine(QPointF(12, 17), QPointF(18, 9));
        break;
    case kSetupButton:
        p.setPen(QPen(QColor(30, 90, 170), 2));
        p.drawLine(QPointF(11, 17), QPointF(18, 10));
        break;
    default:
        p.setPen(QPen(QColor(190, 30, 30), 2));
        p.drawLine(QPointF(11, 11), QPointF(18, 18));
        p.drawLine(QPointF(18, 11), QPointF(11, 18));
        break;
    }
}

DocumentState labelState() { return readDocumentState(kWireLabelsDocumentIndex); }

// With a toolbar the action's own state answers, so a click agrees with what the user sees.
// Without one the rules are worked out afresh from the document's state.
bool buttonEnabled(int32_t button)
{
    if (LabelToolbar* toolbar = labelToolbar()) {
        const QAction* action = toolbar->button(button);
        return action != nullptr && action->isEnabled();
    }
    // The first state for this button that carries an enabled value decides; states without one
    // are passed over, and a button with none counts as disabled.
    for (const ControlState& state : labelToolbarRules(labelState()))
        if (state.item == button && state.enabled) return *state.enabled;
    return false;
}

} // namespace

// The views cover string literals, so their data ends in a null character, which the constructor
// relies on when it passes data() alone. An unknown button gives an empty view.
std::string_view labelToolbarTip(int32_t button)
{
    switch (button) {
    case kPrintButton: return "Print The Labels";
    case kSetupButton: return "Wire Label Template Setup";
    case kRemoveButton: return "Remove The Wire Label Template";
    case kApplyButton: return "Apply Wire Numbers To Labels";
    default: return {};
    }
}

LabelToolbar::LabelToolbar(QWidget* parent, std::function<void(int32_t button, int32_t pressed)> click)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ribLabelToolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (int32_t button : kLabelToolbarOrder) {
        const QString tip = QString::fromLatin1(labelToolbarTip(button).data());
        QAction* action = addAction(drawnIcon(20, [button](QPainter& p) { drawButtonPicture(p, button); }), tip);
        action->setObjectName(QStringLiteral("labelButton%1").arg(button));
        action->setToolTip(tip);
        // Checkable, so that a click carries a pressed value: 1 when the button goes down, 0 when
        // it comes up again.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [click, button](bool checked) { click(button, checked ? 1 : 0); });
        // Stored under the button's number, not its place: the second button from the left is
        // number 3 and goes into buttons_[3].
        buttons_[static_cast<size_t>(button)] = action;
    }
}

QAction* LabelToolbar::button(int32_t index) const
{
    // An index outside the array gives nullptr, which callers have to test for.
    return index >= 0 && index < static_cast<int32_t>(buttons_.size()) ? buttons_[static_cast<size_t>(index)] : nullptr;
}

// The list may hold states of other controls, which are skipped. A state without an enabled value
// leaves its button as it was.
void LabelToolbar::apply(const ControlStates& states)
{
    for (const ControlState& state : states)
        if (state.control == control::kLabelToolbar && state.enabled)
            if (QAction* action = button(state.item)) action->setEnabled(*state.enabled);
}

void LabelToolbar::release(int32_t index)
{
    if (QAction* action = button(index)) {
        // Keeps the action's signals quiet while the code, not the user, lets the button up.
        const QSignalBlocker blocker(action);
        action->setChecked(false);
    }
}

// Returns a reference so that the main window can assign the pointer. Nothing here owns the
// toolbar or resets the pointer when it is destroyed.
LabelToolbar*& labelToolbar()
{
    static LabelToolbar* toolbar = nullptr;
    return toolbar;
}

void UpdateLabelToolbar()
{
    if (LabelToolbar* toolbar = labelToolbar()) toolbar->apply(labelToolbarRules(labelState()));
}

void LabelToolbarClick(int32_t button, int32_t pressed)
{
    if (pressed == 0 || !buttonEnabled(button)) return;
    // Let up before the command runs, because the commands open modal windows and the button would
    // stay down behind them.
    if (LabelToolbar* toolbar = labelToolbar()) toolbar->release(button);
    switch (button) {
    case kPrintButton: ShowDocumentPrintPreview(kWireLabelsDocumentIndex); break;
    case kSetupButton: WireLabelTemplateSetup(); break;
    case kRemoveButton: RemoveWireLabelTemplate(); break;
    case kApplyButton: ApplyWireNumbersToLabels(); break;
    // An unknown number leaves without the refresh. A cancelled command still gets it, since the
    // commands report nothing back.
    default: return;
    }
    UpdateInterfaceState(-1, 0);
}

void WireLabelTemplateSetup()
{
    if (CheckDocumentPermission(kWireLabelsDocumentIndex, -1) != 0) return;
    rw::WireLabelPage page{};
    rw::LabelTextFormat format{};
    ACCESSLABELDOCUMENT(kGet, page);
    ACCESSLABELDOCUMENTFONTINFO(kGet, format);
    // Kept aside because the default page or the dialog's result may replace the whole record; it
    // is put back before the page is stored.
    const int32_t viewMode = page.ViewMode;
    const int32_t scale = programSettings().app.MeasurementScale;
    // A stored page that does not pass validation is replaced by the default one, so the dialog
    // starts from usable values.
    if (ValidateLabelPage(scale, page, 0) != 1) page = GetDefaultLabelPage();
    frmWireLabelPageOptions form(QApplication::activeWindow());
    form.SetupPage(scale, page);
    form.exec();
    // Up to here only local copies have changed, so cancelling leaves the engine and the document
    // as they were.
    if (form.PRV_Cancel == -1) return;
    DocumentServices& documents = documentServices();
    documents.setLabelsBuilt(0);
    page = form.resultPage();
    page.ViewMode = viewMode;
    const std::string name = rw::le::trim(form.PRV_DocumentName);
    setLabelTemplateName(page, name);
    ACCESSLABELDOCUMENT(kSet, page);
    SetDiagramModified();
    documents.ShowLabelTemplateCaption(name);
    UpdateLabelToolbar();
    QApplication::processEvents();
    // A name of blanks is empty after trimming and means no template. The page has been stored all
    // the same, and the placeholder takes the place of a build.
    if (name.empty()) {
        documents.ShowNoLabelTemplateText();
        return;
    }
    documents.setBackgroundColour(kWireLabelsDocumentIndex, kWhite);
    documents.clear(kWireLabelsDocumentIndex);
    documents.setPage(kWireLabelsDocumentIndex, page.PageWidth, page.PageHeight, 0, 0, 0, 0);
    QApplication::processEvents();
    // The build returns -1 when the labels stand and 0 when it failed, and that becomes the built
    // state.
    documents.setLabelsBuilt(documents.BuildWireLabelsDocument(page, format, 1, 1, true));
}

void RemoveWireLabelTemplate()
{
    if (ShowMessageBoxSimple("Are you sure that you want to remove the label template from the project?",
                             msgbox::kYesNo, msgbox::kIconQuestion, 0, "Remove Label Template",
                             QApplication::activeWindow()) != msgbox::kResultYes)
        return;
    rw::WireLabelPage page{};
    // The page is read first so that clearing the name leaves its other fields as stored.
    ACCESSLABELDOCUMENT(kGet, page);
    setLabelTemplateName(page, "");
    ACCESSLABELDOCUMENT(kSet, page);
    SetDiagramModified();
    DocumentServices& documents = documentServices();
    documents.ShowNoLabelTemplateText();
    documents.ShowLabelTemplateCaption("");
    documents.setLabelsBuilt(0);
}

LabelCommandServices& labelCommandServices()
{
    static LabelCommandServices services;
    return services;
}

void ApplyWireNumbersToLabels()
{
    frmApplyWireNumberLabels form(QApplication::activeWindow());
    form.exec();
    if (form.PRV_Cancel == -1) return;
    SetDiagramModified();
    rw::WireLabelPage page{};
    rw::LabelTextFormat format{};
    ACCESSLABELDOCUMENT(kGet, page);
    ACCESSLABELDOCUMENTFONTINFO(kGet, format);
    QApplication::processEvents();
    // The view is switched before the build, and pending events are handled on both sides of it,
    // so the build starts with the labels already in view.
    if (MainDisplayType() != kWireLabelsView)
        callRequired("LabelCommandServices::SetMainDisplayType", labelCommandServices().SetMainDisplayType,
                     kWireLabelsView);
    QApplication::processEvents();
    DocumentServices& documents = documentServices();
    documents.setLabelsBuilt(
        documents.BuildWireLabelsDocument(page, format, form.PRV_RetStartingColumn, form.PRV_RetStartingRow, true));
}

void SetUpNewDiagramWireLabels(const rw::WireLabelPage& page)
{
    // A copy, because the engine call works on a record it may write to and `page` is const.
    rw::WireLabelPage stored = page;
    ACCESSLABELDOCUMENT(kSet, stored);
    DocumentServices& documents = documentServices();
    const std::string name = labelTemplateName(page);
    documents.setLabelsBuilt(0);
    documents.ShowLabelTemplateCaption(name);
    if (name.empty()) {
        documents.ShowNoLabelTemplateText();
    } else {
        documents.setBackgroundColour(kWireLabelsDocumentIndex, kWhite);
        documents.setPage(kWireLabelsDocumentIndex, page.PageWidth, page.PageHeight, page.LeftMargin,
                          page.RightMargin, page.TopMargin, page.BottomMargin);
        // Uses a default text format and starts at the first column and row. The result is not
        // passed to setLabelsBuilt here, unlike in the other two builds.
        documents.BuildWireLabelsDocument(page, rw::LabelTextFormat{}, 1, 1, false);
    }
    UpdateLabelToolbar();
}

} // namespace relaywright
