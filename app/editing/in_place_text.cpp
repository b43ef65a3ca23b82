/*
 * Opens a typing box over a diagram text, then stores what was typed when the box loses the focus.
 * The opening routines ask the engine for the text's font, place and content, fill the box and
 * focus it; InPlaceBoxLostFocus later takes the text out and hands it to putEditText. The target
 * of an edit is kept in two places: inPlaceEditState for a cell, the status 16 in the engine for a
 * drawing object, and the object is looked for first. An enabled box means that an edit is open in
 * it, and the handlers rely on that to store each edit once.
 */
#include "app/editing/in_place_text.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_poll.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/find_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "app/text/engine_text_read.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QCoreApplication>

namespace relaywright {

namespace {

constexpr int32_t kTextBeingEdited = 16; // drawing-object status
constexpr int32_t kMultiCellObjects = 1;
constexpr int kPointsPerInch = 72, kPixelsPerInch = 96;
constexpr const char* kEngineDefaultFace = "Arial";

int32_t& focusedBox()
{
    static int32_t box = -1;
    return box;
}

// The trimmed name of font n, the engine's own face when there is none.
std::string fontName(int32_t n)
{
    const std::string name = rw::le::trim(readEngineText(n, GETFONTNAMELENGTH, GETFONTNAME));
    return name.empty() ? kEngineDefaultFace : name;
}

QFont styleFont(const rw::FONTOPTIONS& style)
{
    QFont font(QString::fromStdString(fontName(style.FontIndex)));
    // Qt refuses a pixel size of 0 or less, and engineFontPixels answers 0 for a size that is not
    // finite, so 1 is the floor.
    font.setPixelSize(std::max(1, engineFontPixels(style.FontSize)));
    font.setBold((style.StyleBits & kBoldMask) != 0);
    font.setItalic((style.StyleBits & kItalicMask) != 0);
    font.setUnderline((style.StyleBits & kUnderlineMask) != 0);
    return font;
}

// The reference of the cell's text of `kind`: -1 no such box, 0 an empty one.
int32_t cellTextReference(int32_t rung, int32_t plane, int32_t column, int32_t kind)
{
    if (kind == kDescriptionTextKind) return GETLADINDEXDESCRIPTIONPTR(rung, plane, column);
    // Kinds 3..6 become box numbers 1..4: kind 5 asks for box 3.
    return GETLADINDEXIDBOXPTR(kind - 2, rung, plane, column);
}

std::string cellText(int32_t rung, int32_t plane, int32_t column, int32_t kind)
{
    const int32_t reference = cellTextReference(rung, plane, column, kind);
    // Both -1 (no such box) and 0 (an empty one) read as an empty text.
    if (reference <= 0) return {};
    if (kind == kDescriptionTextKind) return readEngineText(reference, GETDESCRIPTIONTEXTLENGTH, GETDESCRIPTIONTEXT);
    return readEngineText(reference, GETIDBOXTEXTLENGTH, GETIDBOXTEXT);
}

void symbolBoxOf(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll, int32_t vScroll,
                 int32_t* box)
{
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(window), rung, plane, column, box, hScroll, vScroll);
}

void showForTyping(InPlaceTextBox& box, const QRect& place)
{
    box.setGeometry(place);
    // Qt gives no focus to a disabled widget, so this must come before setFocus. It also marks the
    // edit as open for InPlaceBoxLostFocus.
    box.setEnabled(true);
    box.show();
    box.raise();
    box.setFocus(Qt::OtherFocusReason);
}

void releaseSpecialFont(InPlaceTextBox& box)
{
    if (box.specialFont == 0) return;
    // The box gets the system font back before the handle is deleted, so it is not left with a
    // deleted font. The 0 stored afterwards makes a second call do nothing.
    user::SetWindowFont(box.hwnd(), gdi::GetStockObject(gdi::SYSTEM_FONT), 0);
    gdi::DeleteObject(box.specialFont);
    box.specialFont = 0;
}

// The text box being edited (status 16): its set and index; index 0 none.
struct EditedObject {
    int32_t set = 0, object = 0;
};
EditedObject editedObject()
{
    // The diagram's own objects are searched before those of multi-cell pictures, and the first
    // hit ends the search.
    for (const int32_t set : {kDiagramObjectSet, kMultiCellObjects}) {
        const int32_t n = FINDOBJECTWITHSTATUS(GETDRAWINGOBJECTARRAYPTR(set), GETUBDRAWINGOBJECTS(set), 0,
                                               kTextBeingEdited, 0);
        if (n > 0) return {set, n};
    }
    return {};
}

void putObjectText(EditedObject edited, const std::string& text)
{
    ACCESSDRAWINGOBJECTSTATUS(1, edited.set, edited.object, 0);
    if (isBlankText(text)) {
        DELETEDRAWINGTEXTINARRAYPROCEDURE(edited.set, edited.object);
    } else {
        rw::DRAWINGOBJECT record{};
        // Read after the status was cleared, because the whole record is written back below; a
        // copy taken earlier could bring status 16 back.
        ACCESSDRAWINGOBJECTSTRUCTURE(0, edited.set, edited.object, record);
        // Param4 is the reference of the object's text. The call answers the reference to keep
        // from now on, so it goes back into the record.
        record.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(edited.set, text.c_str(), record.Param4);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, edited.set, edited.object, record);
    }
}

// Stores a non-empty text as the cell's text of `kind`, in the engine alone;
// false when the cell has no such text box (reference -1) or the text is empty.
bool putCellText(int32_t rung, int32_t plane, int32_t column, int32_t kind, const std::string& text)
{
    if (isBlankText(text)) return false;
    const int32_t reference = cellTextReference(rung, plane, column, kind);
    if (reference < 0) return false;
    if (kind == kDescriptionTextKind) {
        // The edit call answers the reference that the text now has, and the cell must be given
        // it, above all when it had none (0) before.
        SETLADINDEXDESCRIPTIONPTR(rung, plane, column, EDITELEMENTINDESCRIPTIONTEXTARRAY(reference, text.c_str()));
    } else if (kind >= kFirstIdBoxTextKind && kind <= kLastIdBoxTextKind) {
        SETLADINDEXIDBOXPTR(kind - 2, rung, plane, column, EDITELEMENTINTERMINALIDTEXTARRAY(reference, text.c_str()));
    }
    return true;
}

// What ending an edit stores, in the engine alone: the text box being edited
// (status 16) takes `text` and leaves that status, else the open cell edit's
// text does (a blank one deletes it). True when a text was stored that the
// search may find.
bool putEditText(const std::string& text)
{
    if (const EditedObject edited = editedObject(); edited.object > 0) {
        putObjectText(edited, text);
        return true;
    }
    const InPlaceEditState& edit = inPlaceEditState();
    if (!edit.active) return false;
    // Only this path deletes a cell's text. putCellText merely refuses a blank one, so
    // CommitCellText with blanks leaves the old text in place.
    if (!isBlankText(text)) return putCellText(edit.rung, edit.plane, edit.column, edit.kind, text);
    DELETESYMBOLTEXTINARRAY(edit.rung, edit.plane, edit.column, edit.kind);
    return false;
}

// The number the press that took the focus from an editor has among the
// presses the poll driver sees (it is seen just after the focus went); -1 none.
int64_t& pressThatEndedAnEdit()
{
    static int64_t press = -1;
    return press;
}

// Ends the edit of box n as its losing the focus would; the focus goes to
// the box's diagram window.
void endEdit(int32_t n)
{
    InPlaceTextBox* box = inPlaceTextBox(n);
    if (!box) return;
    // Moving the focus normally runs InPlaceBoxLostFocus through the focus-out event; the direct
    // call below then finds the box disabled and returns. That call does the work when the box is
    // open without having the focus.
    if (box->hasFocus() && box->parentWidget()) box->parentWidget()->setFocus(Qt::OtherFocusReason);
    InPlaceBoxLostFocus(n, false);
}

} // namespace

InPlaceEditState& inPlaceEditState()
{
    static InPlaceEditState state;
    return state;
}

int32_t FocusedInPlaceBox() { return focusedBox(); }

// ---------------------------------------------------------------------------------
void EditDescriptionInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                            int32_t vScroll)
{
    rw::FONTOPTIONS style{};
    if (GETLADINDEXSYMBOLPTR(rung, plane, column) == kWireCell)
        GETDLLWIREIDSTRUCTURE(window, style);
    else
        GETDLLDESCRIPTIONSTRUCTURE(window, style);
    int32_t symbol[4] = {}, box[4] = {};
    symbolBoxOf(window, rung, plane, column, hScroll, vScroll, symbol);
    // The description box is worked out from the symbol's box, so symbolBoxOf has to run first.
    GETDESCBOXXY(GETSCREENZOOMVALUE(window), ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0), rung, plane, column, symbol,
                 box);
    LoadInPlaceTextEditor(window, rung, plane, column, kDescriptionTextKind, style, box);
    // Comes after the load, which may itself have stored an earlier edit, so that no undo step
    // from before the typing remains.
    ResetUndoRedo();
}

void EditDescriptionInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column)
{
    EditDescriptionInPlace(window, rung, plane, column, GETDLLHSCROLL(window), GETDLLVSCROLL(window));
}

void EditTerminalIdInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind,
                           int32_t hScroll, int32_t vScroll)
{
    // Any other kind is turned away before anything changes; undo and redo are kept in that case.
    if (kind < kFirstIdBoxTextKind || kind > kLastIdBoxTextKind) return;
    rw::FONTOPTIONS style{};
    GETDLLTERMINALIDSTRUCTURE(window, style);
    int32_t symbol[4] = {}, box[4] = {};
    symbolBoxOf(window, rung, plane, column, hScroll, vScroll, symbol);
    GETIDBOXXYFROMSYMXY(GETSCREENZOOMVALUE(window), style, kind - 2, column, plane, symbol, box);
    LoadInPlaceTextEditor(window, rung, plane, column, kind, style, box);
    ResetUndoRedo();
}

void LoadInPlaceTextEditor(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind,
                           const rw::FONTOPTIONS& style, const int32_t* box)
{
    InPlaceTextBox* editor = inPlaceTextBox(window);
    if (!editor) return;
    // The old box's losing the focus may still be due; an edit still open in
    // this box is stored before the box moves.
    if (inPlaceEditState().active) QCoreApplication::processEvents();
    // Must run before the state below is overwritten: putEditText takes the target cell from
    // inPlaceEditState, so the old text would otherwise land in the new cell. Ending the edit also
    // clears `active`, which the next line sets again.
    if (editor->isEnabled()) endEdit(window);
    inPlaceEditState() = {true, rung, plane, column, kind};
    editor->setFont(styleFont(style));
    editor->setEngineText(cellText(rung, plane, column, kind));
    showForTyping(*editor, editorRectInside(box[0], box[1], box[2], box[3]));
}

void BeginTextBoxObjectEdit(int32_t window, int32_t objectSet, int32_t object, int32_t hScroll, int32_t vScroll,
                            float zoom)
{
    InPlaceTextBox* editor = inPlaceTextBox(window);
    if (!editor) return;
    ResetDiagramCursors();
    // Has to precede the reading of the record, whose corners X1..Y2 place the box below. Objects
    // of the other set are used with the corners they have.
    if (objectSet == kDiagramObjectSet) SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, object);
    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, objectSet, object, record);
    QCoreApplication::processEvents();
    editor->setEngineText(
        record.Param4 > 0
            ? readEngineText(record.Param4, [objectSet](int32_t n) { return GETDRAWINGTEXTLENGTH(objectSet, n); },
                         [objectSet](int32_t n, char* text) { ACCESSDRAWINGTEXT(0, objectSet, n, text); })
            : std::string());
    // The box holds one special font at a time; without this the handle of an earlier one would be
    // overwritten and never deleted.
    releaseSpecialFont(*editor);
    // Param1 is the font number, Param2 the size and Param3 the style bits. The size follows the
    // zoom: 12 at zoom 1.5 asks for 18.
    editor->specialFont = SETTEXTBOXFONT(editor->hwnd(), fontName(record.Param1).c_str(),
                                         static_cast<float>(record.Param2) * zoom, (record.Param3 & kBoldMask) != 0,
                                         (record.Param3 & kItalicMask) != 0, (record.Param3 & kUnderlineMask) != 0);
    // The corners do not include the scroll: X1 = 300 with hScroll = 120 gives left 180, and the
    // box starts at 181.
    showForTyping(*editor, editorRectInside(record.X1 - hScroll, record.Y1 - vScroll, record.X2 - hScroll,
                                            record.Y2 - vScroll));
}

// ---------------------------------------------------------------------------------
void CommitCellText(int32_t rung, int32_t plane, int32_t column, int32_t kind, const std::string& text)
{
    // The search is repeated only if something was stored, not for a blank text or a cell without
    // that text box.
    if (putCellText(rung, plane, column, kind, text)) RunFindSearch();
}

void EndInPlaceTextEdits()
{
    endEdit(0);
    endEdit(1);
}

void StoreOpenEditsForCopy()
{
    // Goes straight to putEditText and not through InPlaceBoxLostFocus, so the boxes stay enabled,
    // the cell edit stays active and no search or redraw is started.
    for (int32_t n = 0; n <= 1; ++n)
        if (const InPlaceTextBox* box = inPlaceTextBox(n); box && box->isEnabled()) putEditText(box->engineText());
}

void HideInPlaceTextBoxes()
{
    for (int32_t n = 0; n <= 1; ++n) {
        if (InPlaceTextBox* box = inPlaceTextBox(n)) {
            box->hide();
            releaseSpecialFont(*box);
        }
    }
}

// ---------------------------------------------------------------------------------
void InPlaceBoxGotFocus(int32_t index) { focusedBox() = index; }

void InPlaceBoxKeyTyped(int32_t) { SetDiagramModified(); }

void InPlaceBoxLostFocus(int32_t index, bool byMouse)
{
    // The comparison keeps the other box's entry if that one has already reported its focus.
    if (focusedBox() == index) focusedBox() = -1;
    InPlaceTextBox* box = inPlaceTextBox(index);
    if (!box || !box->isEnabled()) return; // no edit open in it
    // Disabling or hiding a focused widget can move the focus and call this handler again; since
    // the box is disabled first, the nested call stops at the check above and the text is stored
    // once.
    box->setEnabled(false);
    box->hide();
    // Asked before putEditText, which clears status 16; afterwards an object's edit would look
    // like a cell's and wrongly end the cell state.
    const bool cellEdit = editedObject().object == 0;
    const bool searchable = putEditText(box->engineText());
    // Cleared only after the storing, because putEditText needs the active state to find the cell.
    if (cellEdit) inPlaceEditState().active = false;
    if (searchable) RunFindSearch();
    if (byMouse) {
        const DiagramPoll* driver = diagramPoll();
        // The driver has not counted this press yet, hence + 1: with 7 presses seen, 8 is noted,
        // and PressEndedAnInPlaceEdit answers true while press 8 is under way.
        pressThatEndedAnEdit() = driver ? driver->pressesSeen() + 1 : -1;
    }
    releaseSpecialFont(*box);
    RedrawDiagramWindows();
}

bool PressEndedAnInPlaceEdit()
{
    const DiagramPoll* driver = diagramPoll();
    return driver && driver->pressUnderWay() && driver->pressesSeen() == pressThatEndedAnEdit();
}

bool InPlaceBoxEditCommand(int32_t code)
{
    // Without a focused box the index is -1, for which inPlaceTextBox answers nullptr.
    InPlaceTextBox* box = inPlaceTextBox(FocusedInPlaceBox());
    if (!box) return false;
    switch (code) {
    case 2:
        box->cut();
        // Cut and paste called on the widget do not pass through keyPressEvent, so the diagram is
        // marked modified here. Copying changes nothing.
        SetDiagramModified();
        break;
    case 3: box->copy(); break;
    case 4:
        box->paste();
        SetDiagramModified();
        break;
    default: return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
QRect editorRectInside(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // QRect takes a width and a height: (10, 20, 110, 50) gives x 11, y 21, width 99, height 29,
    // so columns 11..109 are covered and both edge lines stay visible.
    return QRect(left + 1, top + 1, right - left - 1, bottom - top - 1);
}

int32_t engineFontPixels(float points)
{
    if (!std::isfinite(points)) return 0;
    // Points are rounded before scaling, which matters for halves: 10.5 becomes 10 and then 13
    // pixels, whereas scaling 10.5 directly would give 14.
    return gdi::MulDiv(rw::roundHalfEven(points), kPixelsPerInch, kPointsPerInch);
}

// An empty text has no such character either, so it counts as blank.
bool isBlankText(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

} // namespace relaywright
