/*
 * Lists the diagram's operable symbols, offers the selected symbol's actions in a drop-down, and
 * restores and limits the size of the editors around them. fillOperableSymbols scans the engine's
 * grid and passes each match to addSymbolRow, which stores the cell's numbers as item data.
 * symbolCellOf reads them back for findSymbolRow and fillActionChoices, so the displayed texts can
 * change without affecting either.
 */
#include "app/circuit/symbol_action_picker.h"

#include "app/circuit/run_script_lines.h"
#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/code_page.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

namespace relaywright {

namespace {

// All of these are kept on column 0 of a row. They start at Qt::UserRole to stay clear of the
// roles Qt uses for text and appearance.
enum Role { kClassTypeRole = Qt::UserRole, kClassRole, kRungRole, kPlaneRole, kColumnRole, kCodeRole };

} // namespace

QString planeName(int32_t plane) { return plane != 0 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"); }

QTreeWidget* makeSymbolList(QWidget* parent, const QString& objectName, int columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setColumnCount(columns);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font(QString::fromStdString(ProgramFontName()));
    font.setPointSize(10);
    list->setFont(font);
    return list;
}

void applySymbolListColors(QTreeWidget& list)
{
    // Starts from the list's present palette, so the colours not set here stay as they are.
    QPalette colours = list.palette();
    colours.setColor(QPalette::Base, InterfaceColor(7));
    colours.setColor(QPalette::Text, InterfaceColor(3));
    colours.setColor(QPalette::Highlight, InterfaceColor(23));
    colours.setColor(QPalette::HighlightedText, InterfaceColor(24));
    list.setPalette(colours);
}

void fillOperableSymbols(QTreeWidget& list, ActionCoding coding)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    for (int32_t rung = 1; rung <= size.Rungs; ++rung)
        for (int32_t column = 1; column <= size.Columns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                const int32_t symbol = GETLADINDEXSYMBOLPTR(rung, plane, column);
                if (symbol <= 0) continue;
                const int32_t classType = GETLADSYMBOLCLASSTYPE(symbol);
                // Each coding has its own lookup, and 0 means that it does not operate this type.
                // The row still stores the raw class type, not the looked-up one.
                const int32_t listed =
                    coding == ActionCoding::PanelButton ? panelFamilyClassType(classType) : scriptKindClassType(classType);
                if (classType <= 0 || listed == 0) continue;
                addSymbolRow(list, {classType, GETLADSYMBOLCLASS(symbol), rung, plane, column});
            }
    // Done after the rows are in, because the widths are measured from the contents.
    for (int c = 0; c < list.columnCount(); ++c) list.resizeColumnToContents(c);
}

QTreeWidgetItem* addSymbolRow(QTreeWidget& list, const SymbolCell& cell, int32_t code, ActionCoding coding)
{
    const std::string description =
        GetDescriptionSingleLine(GETLADINDEXDESCRIPTIONPTR(cell.rung, cell.plane, cell.column), "<No Symbol Description>");
    QStringList texts{toQt(scriptKindName(cell.classType)), toQt(description), QString::number(cell.rung),
                      QString::number(cell.column), planeName(cell.plane)};
    // Code 0 is a real action; only a negative code, such as the default -1, leaves the action
    // text out.
    if (code >= 0) texts << toQt(GetScriptActionName(cell.classType, code, coding));
    // Giving the list as parent appends the row and makes the list its owner, so the returned
    // pointer is valid only until the row is removed.
    auto* row = new QTreeWidgetItem(&list, texts);
    row->setData(0, kClassTypeRole, cell.classType);
    row->setData(0, kClassRole, cell.symbolClass);
    row->setData(0, kRungRole, cell.rung);
    row->setData(0, kPlaneRole, cell.plane);
    row->setData(0, kColumnRole, cell.column);
    row->setData(0, kCodeRole, code);
    return row;
}

SymbolCell symbolCellOf(const QTreeWidgetItem& row)
{
    return {row.data(0, kClassTypeRole).toInt(), row.data(0, kClassRole).toInt(), row.data(0, kRungRole).toInt(),
            row.data(0, kPlaneRole).toInt(), row.data(0, kColumnRole).toInt()};
}

int32_t actionCodeOf(const QTreeWidgetItem& row) { return row.data(0, kCodeRole).toInt(); }

// Any nonzero plane is looked up as 1, matching planeName, so plane -1 finds a row stored with
// plane 1.
int findSymbolRow(const QTreeWidget& list, int32_t rung, int32_t plane, int32_t column)
{
    if (rung <= 0 || column <= 0) return -1;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const SymbolCell cell = symbolCellOf(*list.topLevelItem(i));
        if (cell.rung == rung && cell.column == column && cell.plane == (plane != 0 ? 1 : 0)) return i;
    }
    return -1;
}

void fillActionChoices(QComboBox& box, const QTreeWidget& list, ActionCoding coding)
{
    box.clear();
    // Disabled up front, so both early returns, no current row and a symbol without actions, leave
    // the box empty and disabled.
    box.setEnabled(false);
    const QTreeWidgetItem* row = list.currentItem();
    if (!row) return;
    const SymbolCell cell = symbolCellOf(*row);
    for (const int32_t code : offeredActionCodes(cell.classType, cell.symbolClass, coding))
        box.addItem(toQt(GetScriptActionName(cell.classType, code, coding)), code);
    if (box.count() == 0) return;
    box.setCurrentIndex(0);
    box.setEnabled(true);
}

// ---------------------------------------------------------------------------
FormPlacement readEditorPlacement(const char* section, const ScreenMetrics& screen, bool keepOnScreen)
{
    FormPlacement p;
    p.state = ReadPlacementKey(section, "Form State", 0, kNotSet, kNotSet);
    if (p.state == 1) p.state = 0; // a window closed minimised comes back normal
    // At 15 twips per pixel a 1920 pixel wide screen is 28800 twips: the default width is 21600
    // and the least accepted is 718 * 15 = 10770.
    p.width = ReadPlacementKey(section, "Form Width", std::floor(screen.widthTwips * 0.75), 718.0 * kTwipsPerPixel,
                           screen.widthTwips);
    p.height = ReadPlacementKey(section, "Form Height", std::floor(screen.heightTwips * 0.75), 530.0 * kTwipsPerPixel,
                            screen.heightTwips);
    // Without keepOnScreen there is no upper bound, so a place on a screen further right or below
    // is accepted.
    const IniBound mostLeft = keepOnScreen ? IniBound(screen.widthTwips - 600) : kNotSet;
    const IniBound mostTop = keepOnScreen ? IniBound(screen.heightTwips - 600) : kNotSet;
    // Needs the width and height read above: 28800 twips of screen and a width of 21600 give a
    // default left of 3600.
    p.left = ReadPlacementKey(section, "Form Left", std::floor((screen.widthTwips - p.width) / 2.0), 0, mostLeft);
    p.top = ReadPlacementKey(section, "Form Top", std::floor((screen.heightTwips - p.height) / 2.0), 0, mostTop);
    return p;
}

void placeAndWaitForMouseRelease(KeptFormPlacement& placement, const char* section, bool keepOnScreen)
{
    placement.restore(readEditorPlacement(section, ScreenMetrics::ofPrimaryScreen(), keepOnScreen));
    WaitForMouseRelease();
}

void makeSizeable(QDialog& editor, int leastWidth, int leastHeight)
{
    editor.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    editor.setSizeGripEnabled(true);
    // The arguments are outside sizes while Qt's limits leave the frame out, so the allowances are
    // taken off. The height gets no maximum here.
    editor.setMinimumSize(leastWidth - kFrameWidthAllowance, leastHeight - kFrameHeightAllowance);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        editor.setMaximumWidth(screen->geometry().width() + 8 - kFrameWidthAllowance);
}

} // namespace relaywright
