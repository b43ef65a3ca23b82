#pragma once
// What the editors that pick a symbol of the diagram and one of its actions
// share (the script's symbol editor and the Panel Button Editor): the list of
// operable symbols, one row per cell (family name, description, rung,
// column, "Vertical" or "Horizontal"; an action list adds the action name),
// the drop-down of the actions the selected row's symbol offers, and the
// place and size these sizeable editors keep in the settings.
//
// A row keeps its symbol's class type and class as two values, and its cell
// and action code beside its texts, so nothing is read back from what the
// user sees.

#include "app/circuit/script_lines.h"
#include "app/dialogs/form_placement.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QDialog;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace relaywright {


enum SymbolListColumn { kFamilyColumn, kDescriptionColumn, kRungColumn, kColumnColumn, kPlaneColumn, kActionColumn };

struct SymbolCell {
    int32_t classType = 0, symbolClass = 0;
    int32_t rung = 0, plane = 0, column = 0;
};

QString planeName(int32_t plane);

// A multi-column list of symbol rows (5 columns, 6 with the action), in the
// program font at size 10, single selection.
QTreeWidget* makeSymbolList(QWidget* parent, const QString& objectName, int columns);
// The list's interface colours (background 7, text 3, selection 23 and 24).
void applySymbolListColors(QTreeWidget& list);
// Every cell of the diagram whose symbol the coding operates, rung by rung,
// column by column, plane 0 before plane 1.
void fillOperableSymbols(QTreeWidget& list, ActionCoding coding);
// A row for the cell; with an action code (>= 0) the action name goes into column 6.
QTreeWidgetItem* addSymbolRow(QTreeWidget& list, const SymbolCell& cell, int32_t code = -1,
                              ActionCoding coding = ActionCoding::ScriptStep);
SymbolCell symbolCellOf(const QTreeWidgetItem& row);
int32_t actionCodeOf(const QTreeWidgetItem& row);
// The row of a cell; -1 when none (rung and column must be above 0).
int findSymbolRow(const QTreeWidget& list, int32_t rung, int32_t plane, int32_t column);
// The action names the current row's symbol offers (code as item data), the
// first selected and the box enabled; empty and disabled without a row.
void fillActionChoices(QComboBox& box, const QTreeWidget& list, ActionCoding coding);

// ---- The place and size of a sizeable editor (twips), in its settings section.
// "Form State" (a stored 1, minimised, reads 0), "Form Width" and "Form
// Height" (3/4 of the screen by default, at least 718 x 530 pixels, at most
// the screen), "Form Left" and "Form Top" (centred by default, 0 or more;
// with `keepOnScreen` at most 600 twips short of the screen's right and
// bottom edges).
FormPlacement readEditorPlacement(const char* section, const ScreenMetrics& screen, bool keepOnScreen);
// The end of an editor's loading: placed as its section says (its stored size
// the outside's, kOutsideSizePlacement), then waiting, with events running,
// until no mouse button is down.
void placeAndWaitForMouseRelease(KeptFormPlacement& placement, const char* section, bool keepOnScreen);
// A sizeable editor with a maximise box: at least `leastWidth` x `leastHeight`
// pixels outside, at most the screen width + 8 pixels wide.
void makeSizeable(QDialog& editor, int leastWidth, int leastHeight);

} // namespace relaywright
