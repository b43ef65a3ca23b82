/*
 * Holds the main menus and the edit toolbar as one flat table of rows and answers questions about
 * it: which row an id names, whether its command may run, which Ctrl letters apply, where a
 * toolbar button sits. The first call of commandTable() runs the builders; the rows then stay
 * unchanged and the lookups read them. Menus form a tree through their parent ids, which
 * commandAllowed() climbs to combine guards. A display type picks between two menu sets: 0 shows
 * the diagram's (ids 1 to 10), 1 to 4 the documents' (1001 to 1008). Row order matters: it fixes
 * toolbar positions and settles which of two matching rows wins.
 */
#include "app/commands/command_table.h"

#include <algorithm>
#include <vector>

namespace relaywright {

namespace {

// Builder of one row: row(id, caption, parent).group().key('N').guard(g).run(Action::X, a, b).
struct Row {
    // The row under construction. A chain ends in .r, which copies the finished row into the
    // vector before the temporary Row dies at the end of the statement.
    CommandRow r;
    // Marks the first row of a group. On the edit toolbar this also shifts positions, since
    // editToolbarLayout() leaves a free slot before such a row.
    Row& group()
    {
        r.beginGroup = true;
        return *this;
    }
    // Makes the row a submenu holder. Its children refer to it by id through their parent
    // argument; the popups in this table get no run(), so their action stays None.
    Row& popup()
    {
        r.kind = CommandKind::Popup;
        return *this;
    }
    // `views` is a set of display type bits that ctrlKeyBindings() tests with viewBit(). One
    // letter may sit on several rows if their bits do not overlap; where they do, the row later in
    // the table takes the letter.
    Row& key(char letter, uint8_t views)
    {
        r.ctrlKey = letter;
        r.keyViews = views;
        return *this;
    }
    // Replaces the guard::always set by menu() and button(). A second call overwrites the first;
    // guards combine only along the parent chain, in commandAllowed().
    Row& when(CommandGuard g)
    {
        r.guard = g;
        return *this;
    }
    // What the arguments mean depends on the action: 12 is the labels printer setup for
    // FileCommand but the .docx export for DocumentFileMenuCommand. Arguments left out are set to
    // 0.
    Row& run(Action action, int32_t arg1 = 0, int32_t arg2 = 0)
    {
        r.action = action;
        r.arg1 = arg1;
        r.arg2 = arg2;
        return *this;
    }
    Row& starts(uint8_t initial)
    {
        r.initial = initial;
        return *this;
    }
};

// Starts from a plain item that is allowed in any state and has no action, so a chain states only
// what differs. Parent 0 puts the row on the top level, where commandAllowed() stops climbing. The
// initialiser is positional and has to follow the field order of CommandRow.
Row menu(int32_t id, std::string_view caption, int32_t parent)
{
    return Row{CommandRow{CommandBar::MainMenu, id, caption, parent, false, CommandKind::Button, 0, 0, guard::always,
                          Action::None, 0, 0, 0}};
}

// Toolbar rows have parent 0, so they inherit no guard and must carry their own. Their ids are a
// number space apart from the menus: 5 is Open Project here and the Options menu on the main bar.
Row button(int32_t id, std::string_view tip)
{
    return Row{CommandRow{CommandBar::EditToolbar, id, tip, 0, false, CommandKind::Button, 0, 0, guard::always,
                          Action::None, 0, 0, 0}};
}

// Rows stand in the order wanted, not in id order (55 comes before 54), and a parent precedes its
// children. The New Project items 51 and 52 carry no guard of their own because commandAllowed()
// also asks their parent 50, which needs the power off.
void addDiagramFileMenu(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(1, "&File", 0).popup().r);
    t.push_back(menu(50, "&New Project", 1).popup().when(guard::powerOff).r);
    t.push_back(menu(51, "Default Settings", 50).key('N', kDiagramView).run(A::NewProject, 0).r);
    t.push_back(menu(52, "New Project Wizard...", 50).key('W', kDiagramView).run(A::NewProject, 1).r);
    t.push_back(menu(53, "&Open Project...", 1).group().key('O', kDiagramView).when(guard::powerOff).run(A::FileCommand, 1).r);
    t.push_back(menu(55, "&Save Project", 1).group().key('S', kDiagramView).when(guard::saveProject).run(A::FileCommand, 5).r);
    t.push_back(menu(54, "Save Project &As...", 1).when(guard::saveProject).run(A::FileCommand, 4).r);
    t.push_back(menu(60, "&Export The Ladder Diagram", 1).group().popup().when(guard::exportDiagram).r);
    t.push_back(menu(61, "Portable Document Format (.pdf)...", 60).key('D', kDiagramView).run(A::PdfExport).r);
    t.push_back(menu(70, "DXF Format (.dxf)...", 60).run(A::FileCommand, 17).r);
    t.push_back(menu(98, "&Grab A Diagram Clip", 1).group().key('G', kDiagramView).when(guard::grabClip).run(A::GrabDiagramClip).r);
    t.push_back(menu(99, "Load Last A&uto Save", 1).group().when(guard::autoSaveLoad).run(A::FileCommand, 8).r);
    t.push_back(menu(100, "Print", 1).group().popup().r);
    t.push_back(menu(102, "Print The Diagram...", 100).key('P', kDiagramView).run(A::FileCommand, 9).r);
    t.push_back(menu(103, "Print The Document...", 100).when(guard::documentShown).run(A::DocumentPrintPreview, 0).r);
    t.push_back(menu(104, "Print The Labels...", 100).when(guard::labelsShown).run(A::DocumentPrintPreview, 1).r);
    t.push_back(menu(105, "Print The Workbook...", 100).when(guard::workbookShown).run(A::DocumentPrintPreview, 2).r);
    t.push_back(menu(106, "Print The Notes...", 100).when(guard::notesShown).run(A::DocumentPrintPreview, 3).r);
    t.push_back(menu(116, "Printer Setup", 1).popup().r);
    t.push_back(menu(117, "Diagram Printer Setup...", 116).run(A::FileCommand, 10).r);
    t.push_back(menu(118, "Document Printer Setup...", 116).when(guard::documentShown).run(A::FileCommand, 11).r);
    t.push_back(menu(119, "Labels Printer Setup...", 116).when(guard::labelsShown).run(A::FileCommand, 12).r);
    t.push_back(menu(120, "Workbook Printer Setup...", 116).when(guard::workbookShown).run(A::FileCommand, 13).r);
    t.push_back(menu(121, "Notes Printer Setup...", 116).when(guard::notesShown).run(A::FileCommand, 14).r);
    // Ctrl+L keeps the login in every view: the document set does not bind it again.
    t.push_back(menu(56, "&Login To This Project...", 1).group().key('L', kAllViews).when(guard::powerOff).run(A::ProjectLogin).r);
    // Gives ids 122 to 125, with the entry number 0 to 3 as the argument of RecentFile. Id 126 is
    // Exit, so a fifth entry would need the ids moved.
    for (int32_t entry = 0; entry < 4; ++entry) {
        // Copied into a Row by value: the chained calls return a reference to the temporary from
        // menu(), which is gone after this statement.
        Row recent = menu(122 + entry, "", 1).when(guard::powerOff).run(A::RecentFile, entry).starts(kStartsHidden);
        // Only the first entry opens a group, which keeps the four together as one block.
        if (entry == 0) recent.group();
        t.push_back(recent.r);
    }
    t.push_back(menu(126, "E&xit", 1).group().run(A::FileCommand, 15).r);
}

// The guard on menu 2 covers the whole menu through the parent chain, so the items below it have
// none. The first argument of EditCommand selects the operation.
void addDiagramEditMenu(std::vector<CommandRow>& t)
{
    using A = Action;
    // Passed as the second argument by Cut, Copy and Paste here. The edit toolbar sends the same
    // codes 2, 3 and 4 with 0 instead, so the two places are not interchangeable.
    constexpr int32_t kForceDiagram = 1;
    t.push_back(menu(2, "&Edit", 0).popup().when(guard::editMenu).r);
    t.push_back(menu(127, "&Undo", 2).key('Z', kDiagramView).run(A::EditCommand, 0, 0).r);
    t.push_back(menu(128, "&Redo", 2).key('Q', kDiagramView).run(A::EditCommand, 1, 0).r);
    t.push_back(menu(129, "Cu&t Diagram Selection", 2).group().key('X', kDiagramView).run(A::EditCommand, 2, kForceDiagram).r);
    t.push_back(menu(130, "&Copy Diagram Selection", 2).key('C', kDiagramView).run(A::EditCommand, 3, kForceDiagram).r);
    t.push_back(menu(131, "&Paste To Diagram", 2).key('V', kDiagramView).run(A::EditCommand, 4, kForceDiagram).r);
    t.push_back(menu(132, "&Delete Diagram Selection", 2).run(A::EditCommand, 5, 0).r);
    t.push_back(menu(134, "Insert/Delete Rungs And Columns...", 2).group().run(A::EditCommand, 12, 0).r);
    t.push_back(menu(138, "Change The Wire Color", 2).group().popup().r);
    // The only row marked kBuiltOnOpen. Its id is a named constant rather than a literal, so a new
    // item in this menu must be checked against that value as well.
    t.push_back(menu(kWireColourItemId, "", 138).run(A::ChangeWireColour).starts(kBuiltOnOpen).r);
    t.push_back(menu(143, "Clear The Wire Labels", 2).run(A::ClearWireLabels).r);
    t.push_back(menu(144, "Lock/Unlock The Wire Labels", 2).run(A::LockWireLabels).r);
    t.push_back(menu(135, "Select/Unselect", 2).group().key('A', kDiagramView).run(A::EditCommand, 13, 0).r);
    t.push_back(menu(136, "Insert Diagram Template...", 2).group().run(A::EditCommand, 14, 0).r);
    t.push_back(menu(137, "Save Diagram Template...", 2).run(A::EditCommand, 15, 0).r);
    t.push_back(menu(145, "Update Older Symbols In Diagram", 2).group().run(A::UpdateDiagramSymbols).r);
    t.push_back(menu(133, "Find Text", 2).group().key('F', kDiagramView).run(A::FindText).r);
}

// Builds three top-level entries. The ViewCommand codes 2, 3, 4 and 6 are also sent by edit
// toolbar buttons, so a code changed here has to change in addEditToolbar() too.
void addDiagramViewAndOptionsMenus(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(4, "&View", 0).popup().r);
    t.push_back(menu(148, "Panel Buttons", 4).when(guard::normalMode).run(A::ViewCommand, 3).r);
    t.push_back(menu(149, "Volume Controls", 4).when(guard::normalMode).run(A::ViewCommand, 2).r);
    t.push_back(menu(146, "Symbol Library", 4).when(guard::symbolLibrary).run(A::ViewCommand, 4).r);
    t.push_back(menu(158, "Test Probe", 4).group().popup().when(guard::testProbe).r);
    t.push_back(menu(159, "Large", 158).run(A::ViewCommand, 9).r);
    t.push_back(menu(160, "Small", 158).run(A::ViewCommand, 10).r);
    // The two layers and the reference boxes (codes 5, 7 and 6) start checked, while the lock
    // items do not. The toolbar button for code 6 starts checked as well; keep the two in step.
    t.push_back(menu(150, "Symbol Grid Layer Visible", 4).group().when(guard::layerItems).run(A::ViewCommand, 5).starts(kStartsChecked).r);
    t.push_back(menu(151, "Symbol Grid Layer Locked", 4).when(guard::layerItems).run(A::ViewCommand, 11).r);
    t.push_back(menu(152, "Symbol Grid Reference Boxes", 4).when(guard::layerItems).run(A::ViewCommand, 6).starts(kStartsChecked).r);
    t.push_back(menu(153, "Drawing Layer Visible", 4).group().when(guard::layerItems).run(A::ViewCommand, 7).starts(kStartsChecked).r);
    t.push_back(menu(154, "Drawing Layer Locked", 4).when(guard::layerItems).run(A::ViewCommand, 12).r);
    t.push_back(menu(157, "Display Defective Symbol List", 4).group().when(guard::defectiveList).run(A::ViewCommand, 13).r);

    // A top-level row without popup(): it runs its action directly and has no children. Its id
    // still lies within 1 to 10, so it is shown and hidden with the diagram set.
    t.push_back(menu(3, "Powe&r On", 0).run(A::PowerOn).r);

    t.push_back(menu(5, "&Options", 0).popup().when(guard::optionsMenu).r);
    t.push_back(menu(162, "Ladder Diagram Options...", 5).when(guard::diagramOptions).run(A::OptionsCommand, 1).r);
    t.push_back(menu(163, "Environment Options...", 5).group().when(guard::environmentOptions).run(A::OptionsCommand, 2).r);
    t.push_back(menu(164, "Project Options...", 5).group().key('R', kDiagramView).run(A::OptionsCommand, 6).r);
    t.push_back(menu(161, "Change Diagram Size...", 5).group().when(guard::diagramOptions).run(A::OptionsCommand, 0).r);
    t.push_back(menu(166, "Sound Effects Enabled", 5).group().run(A::OptionsCommand, 5).r);
    t.push_back(menu(165, "Setup Sound Effects...", 5).when(guard::diagramOptions).run(A::OptionsCommand, 4).r);
    t.push_back(menu(167, "Snap Drawing Objects To Grid", 5).group().when(guard::diagramOptions).run(A::OptionsCommand, 3).r);
}

// Builds the Components, Wires, Draw and Tools menus. Power points and transformers share one
// action, so their kind numbers form a single sequence: 0 to 2 and 10 are power point sets, 3 is
// the three phase transformer, and the rest are the single phase ones.
void addDiagramComponentMenus(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(6, "&Components", 0).popup().when(guard::componentsMenu).r);
    t.push_back(menu(168, "Power Points", 6).popup().r);
    t.push_back(menu(169, "Add Three Phase Power Point Set", 168).run(A::InsertPowerPointsOrTransformer, 0).r);
    t.push_back(menu(170, "Add Single Phase, Two Wire Power Point Set", 168).group().run(A::InsertPowerPointsOrTransformer, 1).r);
    t.push_back(menu(171, "Add Single Phase, Three Wire Power Point Set", 168).group().run(A::InsertPowerPointsOrTransformer, 2).r);
    t.push_back(menu(172, "Add Three Phase, Four Wire Power Point Set", 168).group().run(A::InsertPowerPointsOrTransformer, 10).r);
    t.push_back(menu(173, "Transformers", 6).group().popup().r);
    t.push_back(menu(174, "Three Phase", 173).popup().r);
    t.push_back(menu(175, "Add Standard", 174).run(A::InsertPowerPointsOrTransformer, 3).r);
    t.push_back(menu(180, "Single Phase", 173).popup().r);
    // Pairs of id and caption. The ids do not rise to the end: the last three run 190, 189, 188,
    // so neither the position nor the kind can be worked out from the id.
    const std::array<std::pair<int32_t, std::string_view>, 10> singlePhase{{
        {181, "Add CT Secondary, Single Winding Primary"},
        {182, "Add CT Secondary, Parallel Winding Primary"},
        {183, "Add CT Secondary, Series Winding Primary"},
        {184, "Add Two Wire Secondary, Single Winding Primary"},
        {185, "Add Two Wire Secondary, Parallel Winding Primary"},
        {186, "Add Two Wire Secondary, Series Winding Primary"},
        {187, "Add Parallel Winding Secondary, Parallel Winding Primary"},
        {190, "Add Series Winding Secondary, Parallel Winding Primary"},
        {189, "Add Parallel Winding Secondary, Series Winding Primary"},
        {188, "Add Series Winding Secondary, Series Winding Primary"},
    }};
    // Kinds 4..9 for 181..186, then 11..14 in menu order.
    constexpr std::array<int32_t, 10> kKinds{4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    // The kind is taken by position, not by id: at i = 7 the id is 190 and the kind 12, at i = 9
    // the id is 188 and the kind 14. Kind 10 is left out because item 172 uses it. Both arrays
    // need the same length, as kKinds is indexed without a check.
    for (size_t i = 0; i < singlePhase.size(); ++i) {
        Row row = menu(singlePhase[i].first, singlePhase[i].second, 180).run(A::InsertPowerPointsOrTransformer, kKinds[i]);
        // Splits the list into three CT secondaries, three two wire secondaries and the four
        // parallel or series secondaries. The positions are fixed, so an entry inserted earlier
        // moves the breaks.
        if (i == 3 || i == 6) row.group();
        t.push_back(row.r);
    }
    t.push_back(menu(197, "Modules", 6).group().popup().r);
    t.push_back(menu(198, "Add PLC I/O...", 197).run(A::InsertMultiCellComponent, 0).r);
    t.push_back(menu(199, "Add Terminal Strip...", 197).group().run(A::InsertMultiCellComponent, 1).r);
    // The component numbers do not follow the menu order: the soft starter is 3 and the variable
    // speed drive below it is 2.
    t.push_back(menu(200, "Add Soft Starter...", 197).group().run(A::InsertMultiCellComponent, 3).r);
    t.push_back(menu(201, "Add Variable Speed Drive...", 197).group().run(A::InsertMultiCellComponent, 2).r);

    t.push_back(menu(10, "Wires", 0).popup().when(guard::wiresMenu).r);
    t.push_back(menu(202, "Clear All Unlocked Wire Numbers...", 10).run(A::ClearWireNumbers, 0).r);
    t.push_back(menu(203, "Clear All Locked And Unlocked Wire Numbers...", 10).group().run(A::ClearWireNumbers, 1).r);
    t.push_back(menu(204, "Generate Wire Numbers...", 10).group().key('U', kDiagramView).run(A::GenerateWireNumbers).r);
    t.push_back(menu(205, "Wire Colors", 10).group().popup().r);
    // WireColours takes -1 for the normal colours and 0 for the scheme colours, so 0 is not the
    // "off" value here.
    t.push_back(menu(206, "Use Normal Colors", 205).run(A::WireColours, -1).r);
    t.push_back(menu(207, "Use Scheme Colors", 205).run(A::WireColours, 0).r);

    t.push_back(menu(7, "&Draw", 0).popup().when(guard::drawMenu).r);
    const std::array<std::string_view, 8> shapes{"Line", "Circle", "Ellipse", "Box", "Rectangle", "Rounded Box",
                                                 "Rounded Rectangle", "Text Box"};
    // The position in `shapes` is both the DrawCommand code and the id offset: "Box" is code 3 and
    // id 211. Reordering the captions would therefore change which shape an item draws. Ids 208 to
    // 215 are used, and the Tools items begin at 218.
    for (int32_t code = 0; code < 8; ++code) t.push_back(menu(208 + code, shapes[code], 7).run(A::DrawCommand, code).r);

    t.push_back(menu(8, "&Tools", 0).popup().r);
    t.push_back(menu(218, "Print Diagram Technical Information", 8).run(A::PrintDiagramInformation, 0).r);
    t.push_back(menu(219, "Print Diagram General Information", 8).group().run(A::PrintDiagramInformation, 1).r);
}

// The Help menu of either set: the same items from `first` on.
void addHelpMenu(std::vector<CommandRow>& t, int32_t menuId, int32_t first)
{
    using A = Action;
    t.push_back(menu(menuId, "&Help", 0).popup().r);
    t.push_back(menu(first, "Index", menuId).run(A::HelpMenuCommand, 0).r);
    t.push_back(menu(first + 1, "Check For Updates...", menuId).group().run(A::HelpMenuCommand, 2).r);
    t.push_back(menu(first + 2, "Email ZPK Software Technical Support...", menuId).group().run(A::SupportMail).r);
    t.push_back(menu(first + 3, "ZPK Software Web Site", menuId).group().popup().r);
    t.push_back(menu(first + 4, "Go To The Home Page...", first + 3).run(A::OpenWebPage, 0).r);
    t.push_back(menu(first + 5, "Go To The Relaywright Version History Page...", first + 3).group().run(A::OpenWebPage, 1).r);
    t.push_back(menu(first + 6, "Go To The Relaywright Learning Center Page...", first + 3).group().run(A::OpenWebPage, 2).r);
    t.push_back(menu(first + 7, "Program Folders", menuId).group().popup().r);
    t.push_back(menu(first + 8, "Open INI Files Location...", first + 7).run(A::OpenProgramFolder, 0).r);
    t.push_back(menu(first + 9, "Open Documents Location...", first + 7).group().run(A::OpenProgramFolder, 1).r);
    t.push_back(menu(first + 10, "About The Relaywright...", menuId).group().run(A::HelpMenuCommand, 4).r);
}

// Repeats most of the diagram's File menu under its own ids, because the two sets are separate
// trees. Both sets use the same letters for common commands but bind them with different view
// masks, so ctrlKeyBindings() can give each letter to the row of the current view.
void addDocumentFileAndEditMenus(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(1001, "&File", 0).popup().r);
    t.push_back(menu(1080, "&New Project", 1001).popup().when(guard::powerOff).r);
    t.push_back(menu(1081, "Default Settings", 1080).key('N', kDocumentViews).run(A::NewProject, 0).r);
    t.push_back(menu(1082, "New Project Wizard...", 1080).key('W', kDocumentViews).run(A::NewProject, 1).r);
    // Open, Save, Save As and the auto save use the same codes in DocumentFileMenuCommand as in
    // FileCommand (1, 5, 4, 8), but others differ: Exit is 11 here and 15 there. Do not swap the
    // actions without checking the code.
    t.push_back(menu(1083, "&Open Project...", 1001).key('O', kDocumentViews).when(guard::powerOff).run(A::DocumentFileMenuCommand, 1).r);
    t.push_back(menu(1085, "&Save Project", 1001).group().key('S', kDocumentViews).when(guard::documentSaveProject).run(A::DocumentFileMenuCommand, 5).r);
    t.push_back(menu(1084, "Save Project &as...", 1001).when(guard::documentSaveProject).run(A::DocumentFileMenuCommand, 4).r);
    t.push_back(menu(1086, "Export This Document", 1001).group().popup().r);
    // Here the first of each pair is the command code, not an id as in the single phase list.
    const std::array<std::pair<int32_t, std::string_view>, 8> exports{{
        {6, "Microsoft Word 97/2003 (.doc)..."},
        {12, "Microsoft Word 97/2003 (.docx)..."},
        {13, "Adobe PDF Format (.pdf)..."},
        {14, "Plain Text (.txt)..."},
        {15, "Unicode Text (.txt)..."},
        {16, "Rich Text Format (.rtf)..."},
        {17, "Hyper Text Markup Language (.htm)..."},
        {18, "Hyper Text Markup Language (.html)..."},
    }};
    // The id comes from the position and the code from the pair: i = 1 gives id 1088 with code 12
    // for .docx.
    for (int32_t i = 0; i < 8; ++i)
        t.push_back(menu(1087 + i, exports[i].second, 1086).run(A::DocumentFileMenuCommand, exports[i].first).r);
    t.push_back(menu(1097, "Load Last A&uto Save", 1001).group().when(guard::autoSaveLoad).run(A::DocumentFileMenuCommand, 8).r);
    t.push_back(menu(1098, "Print", 1001).group().popup().r);
    // Runs the same command as item 102 but binds no key; Ctrl+P in the document views belongs to
    // the four rows that follow.
    t.push_back(menu(1099, "Print The Diagram...", 1098).run(A::FileCommand, 9).r);
    const std::array<std::string_view, 4> printDocuments{"Print The Document...", "Print The Labels...",
                                                         "Print The Workbook...", "Print The Notes..."};
    // In the order of display types 1 to 4. Both loops below index it, so it has to stay in step
    // with the caption arrays.
    const std::array<CommandGuard, 4> shown{guard::documentShown, guard::labelsShown, guard::workbookShown,
                                            guard::notesShown};
    // Binds Ctrl+P four times, each to one view, so the key prints the document on display. For d
    // = 1 the row is id 1101, bound to display type 2, guarded by labelsShown, with preview number
    // 1.
    for (int32_t d = 0; d < 4; ++d)
        t.push_back(menu(1100 + d, printDocuments[d], 1098).key('P', viewBit(d + 1)).when(shown[d]).run(A::DocumentPrintPreview, d).r);
    t.push_back(menu(1104, "Printer Setup", 1001).popup().r);
    const std::array<std::string_view, 5> printers{"Diagram Printer Setup...", "Document Printer Setup...",
                                                   "Labels Printer Setup...", "Workbook Printer Setup...",
                                                   "Notes Printer Setup..."};
    // FileCommand 10 is the diagram printer and 11 to 14 those of the documents, as in items 117
    // to 121. For p = 3 this gives id 1108, code 13 and the workbook guard.
    for (int32_t p = 0; p < 5; ++p) {
        Row row = menu(1105 + p, printers[p], 1104).run(A::FileCommand, 10 + p);
        // The diagram printer has no guard and no entry in `shown`, hence the offset by one;
        // without the test, p = 0 would read before the array.
        if (p > 0) row.when(shown[p - 1]);
        t.push_back(row.r);
    }
    t.push_back(menu(1110, "Page Setup...", 1001).group().run(A::DocumentFileMenuCommand, 10).r);
    // Same scheme as the diagram set's recent files, with ids 1111 to 1114. Exit follows at 1115,
    // which leaves no room for a fifth entry.
    for (int32_t entry = 0; entry < 4; ++entry) {
        Row recent = menu(1111 + entry, "", 1001).when(guard::powerOff).run(A::RecentFile, entry).starts(kStartsHidden);
        if (entry == 0) recent.group();
        t.push_back(recent.r);
    }
    t.push_back(menu(1115, "E&xit", 1001).group().run(A::DocumentFileMenuCommand, 11).r);

    // One guard on the popup serves the whole menu. The codes are those of DocumentToolbarClick,
    // not EditCommand: Cut is 1 here and 2 in the diagram's Edit menu.
    t.push_back(menu(1002, "&Edit", 0).popup().when(guard::documentEditing).r);
    t.push_back(menu(1125, "&Undo", 1002).key('Z', kDocumentViews).run(A::DocumentToolbarClick, 6).r);
    t.push_back(menu(1126, "&Redo", 1002).key('Q', kDocumentViews).run(A::DocumentToolbarClick, 7).r);
    t.push_back(menu(1127, "Cu&t", 1002).group().key('X', kDocumentViews).run(A::DocumentToolbarClick, 1).r);
    t.push_back(menu(1128, "&Copy", 1002).key('C', kDocumentViews).run(A::DocumentToolbarClick, 3).r);
    t.push_back(menu(1129, "&Paste", 1002).key('V', kDocumentViews).run(A::DocumentToolbarClick, 4).r);
    t.push_back(menu(1130, "&Delete", 1002).run(A::DocumentDeleteSelection).r);
    t.push_back(menu(1131, "Select All", 1002).group().key('A', kDocumentViews).run(A::DocumentSelectAll).r);
    t.push_back(menu(1132, "Find...", 1002).group().run(A::DocumentFindDialog, 0).r);
    t.push_back(menu(1133, "Replace...", 1002).group().run(A::DocumentFindDialog, 1).r);
    t.push_back(menu(1134, "Edit Hyperlink...", 1002).group().run(A::EditHyperlink).r);
    t.push_back(menu(1135, "Edit Simulation Action Link...", 1002).group().run(A::EditActionLink).r);
}

// Builds the View, Label and Insert menus. The View popup has no guard because its scale and zoom
// items have none either, so the five text view items carry documentViewModes one by one. Those
// five ids, 1140 to 1144, are also listed in menuVisibleForDisplayType(); an item added to that
// group belongs in both places.
void addDocumentViewMenus(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(1003, "&View", 0).popup().r);
    t.push_back(menu(1140, "Normal", 1003).when(guard::documentViewModes).run(A::DocumentViewMode, 0).r);
    // The view mode numbers skip 1: Normal is 0, Page Layout 2 and Floating Text 3.
    t.push_back(menu(1141, "Page Layout", 1003).when(guard::documentViewModes).run(A::DocumentViewMode, 2).r);
    t.push_back(menu(1142, "Floating Text", 1003).when(guard::documentViewModes).run(A::DocumentViewMode, 3).r);
    t.push_back(menu(1143, "Headers and Footers", 1003).group().when(guard::documentViewModes).run(A::DocumentHeaderFooter).r);
    t.push_back(menu(1144, "Control Characters", 1003).group().when(guard::documentViewModes).run(A::DocumentToggle, 0).r);
    t.push_back(menu(1145, "Measurement Scale", 1003).group().popup().r);
    t.push_back(menu(1146, "US Standard", 1145).run(A::DocumentMeasurementUnits, 0).r);
    t.push_back(menu(1147, "Metric", 1145).run(A::DocumentMeasurementUnits, 1).r);
    t.push_back(menu(1148, "Zoom", 1003).group().popup().r);
    const std::array<std::pair<int32_t, std::string_view>, 11> zooms{{{10, "10%"}, {20, "20%"}, {25, "25%"},
                                                                      {50, "50%"}, {75, "75%"}, {100, "100%"},
                                                                      {150, "150%"}, {200, "200%"}, {250, "250%"},
                                                                      {300, "300%"}, {400, "400%"}}};
    // The argument is the percentage itself: i = 5 gives id 1154 and zoom 100. The eleven entries
    // use ids 1149 to 1159 and the Label menu's first item is 1160, so a twelfth would clash and
    // findCommand() would answer only the first of the two.
    for (int32_t i = 0; i < 11; ++i) t.push_back(menu(1149 + i, zooms[i].second, 1148).run(A::DocumentZoom, zooms[i].first).r);

    t.push_back(menu(1004, "&Label", 0).popup().when(guard::labelMenu).r);
    t.push_back(menu(1160, "Apply Wire Numbers To Label...", 1004).run(A::LabelToolbarClick, 3).r);
    t.push_back(menu(1162, "Wire Label Template Setup...", 1004).group().run(A::LabelToolbarClick, 1).r);
    t.push_back(menu(1163, "Remove The Label Template", 1004).group().run(A::LabelToolbarClick, 2).r);

    t.push_back(menu(1005, "&Insert", 0).popup().when(guard::documentEditing).r);
    t.push_back(menu(1176, "Simulation Action Link...", 1005).run(A::InsertActionLink).r);
    t.push_back(menu(1173, "Hyperlink...", 1005).group().run(A::DocumentToolbarClick, 11).r);
    t.push_back(menu(1170, "Text File...", 1005).group().run(A::DocumentToolbarClick, 14).r);
    t.push_back(menu(1171, "Image...", 1005).group().run(A::DocumentToolbarClick, 12).r);
    t.push_back(menu(1172, "Text Frame", 1005).group().run(A::DocumentToolbarClick, 13).r);
    t.push_back(menu(1174, "New Section...", 1005).group().run(A::DocumentNewSection).r);
    t.push_back(menu(1175, "New Page", 1005).group().run(A::DocumentNewPage).r);
}

// Builds the Format and Table menus, both guarded at the top by documentEditing, so their submenus
// and items need no guard.
void addDocumentFormatMenus(std::vector<CommandRow>& t)
{
    using A = Action;
    t.push_back(menu(1006, "&Format", 0).popup().when(guard::documentEditing).r);
    t.push_back(menu(1180, "Characters...", 1006).run(A::DocumentDialog, 0).r);
    t.push_back(menu(1181, "Paragraph...", 1006).run(A::DocumentDialog, 1).r);
    t.push_back(menu(1182, "Tabs...", 1006).run(A::DocumentDialog, 2).r);
    t.push_back(menu(1183, "Bullets and Numbering", 1006).popup().r);
    t.push_back(menu(1184, "Attributes...", 1183).run(A::DocumentDialog, 3).r);
    t.push_back(menu(1187, "123", 1183).group().run(A::DocumentNumbering, 3).r);
    t.push_back(menu(1188, "abc", 1183).run(A::DocumentNumbering, 4).r);
    t.push_back(menu(1189, "ABC", 1183).run(A::DocumentNumbering, 5).r);
    // The small Roman numerals are 7 and the capitals below them 6, the reverse of the order
    // shown, whereas abc and ABC are 4 and 5.
    t.push_back(menu(1190, "i,ii,iii,iv", 1183).run(A::DocumentNumbering, 7).r);
    t.push_back(menu(1191, "I,II,III,IV", 1183).run(A::DocumentNumbering, 6).r);
    t.push_back(menu(1192, "Bullets", 1183).run(A::DocumentNumbering, 0).r);
    t.push_back(menu(1193, "Styles...", 1006).run(A::DocumentDialog, 4).r);
    t.push_back(menu(1194, "Images...", 1006).run(A::DocumentImageProperties).r);
    t.push_back(menu(1195, "Text Frames...", 1006).run(A::DocumentDialog, 5).r);
    t.push_back(menu(1196, "Text Frame Markers", 1006).group().run(A::DocumentToggle, 1).r);
    t.push_back(menu(1197, "Text Color", 1006).group().run(A::DocumentColour, 0).r);
    t.push_back(menu(1198, "Background Color", 1006).run(A::DocumentColour, 1).r);

    t.push_back(menu(1007, "&Table", 0).popup().when(guard::documentEditing).r);
    t.push_back(menu(1210, "Insert", 1007).popup().r);
    t.push_back(menu(1211, "Table...", 1210).run(A::DocumentTableDialog).r);
    // The first argument tells column (0) from row (1), the second the side: 1 is left or above, 2
    // is right or below. "Row Below" is therefore (1, 2).
    t.push_back(menu(1212, "Column To The Left", 1210).run(A::DocumentTableInsert, 0, 1).r);
    t.push_back(menu(1213, "Column To The Right", 1210).run(A::DocumentTableInsert, 0, 2).r);
    t.push_back(menu(1214, "Row Above", 1210).run(A::DocumentTableInsert, 1, 1).r);
    t.push_back(menu(1215, "Row Below", 1210).run(A::DocumentTableInsert, 1, 2).r);
    t.push_back(menu(1220, "Delete", 1007).popup().r);
    t.push_back(menu(1221, "Table", 1220).run(A::DocumentTableDelete, 0).r);
    t.push_back(menu(1222, "Column", 1220).run(A::DocumentTableDelete, 1).r);
    t.push_back(menu(1223, "Row", 1220).run(A::DocumentTableDelete, 2).r);
    t.push_back(menu(1225, "Split", 1007).popup().r);
    t.push_back(menu(1226, "Above", 1225).run(A::DocumentTableSplit, 1).r);
    t.push_back(menu(1227, "Below", 1225).run(A::DocumentTableSplit, 2).r);
    t.push_back(menu(1230, "Select", 1007).popup().r);
    // The numbering differs from the Delete submenu: there 1 is the column and 2 the row, here 1
    // is the row and 2 the cell.
    t.push_back(menu(1231, "Table", 1230).run(A::DocumentTableSelect, 0).r);
    t.push_back(menu(1232, "Row", 1230).run(A::DocumentTableSelect, 1).r);
    t.push_back(menu(1233, "Cell", 1230).run(A::DocumentTableSelect, 2).r);
    t.push_back(menu(1235, "Grid Lines", 1007).group().run(A::DocumentToggle, 2).r);
    t.push_back(menu(1236, "Properties...", 1007).group().run(A::DocumentDialog, 6).r);
}

// The order of these rows is the order of the buttons: editToolbarLayout() derives the positions
// from it. The 18 buttons and the 8 separators before grouped ones fill positions 1 to 26.
void addEditToolbar(std::vector<CommandRow>& t)
{
    using A = Action;
    // The menu items for this command inherit powerOff from their popup; a button has no parent,
    // so the guard is repeated here.
    t.push_back(button(4, "New Default Project").when(guard::powerOff).run(A::NewProject, 0).r);
    t.push_back(button(13, "New Project Wizard").when(guard::powerOff).run(A::NewProject, 1).r);
    t.push_back(button(5, "Open Project").group().when(guard::powerOff).run(A::FileCommand, 1).r);
    t.push_back(button(6, "Save Project").when(guard::toolbarSave).run(A::FileCommand, 5).r);
    t.push_back(button(2, "Print").group().run(A::FileCommand, 9).r);
    // Cut and Copy are the diagram's Edit commands: their menu's guard holds.
    t.push_back(button(10, "Cut").group().when(guard::editMenu).run(A::EditCommand, 2, 0).r);
    t.push_back(button(14, "Copy").when(guard::editMenu).run(A::EditCommand, 3, 0).r);
    t.push_back(button(11, "Paste").when(guard::editMenu).run(A::EditCommand, 4, 0).r);
    t.push_back(button(3, "Display/Hide The Symbol Library").group().when(guard::editMenu).run(A::ViewCommand, 4).r);
    t.push_back(button(1, "Display/Hide The Panel Buttons").when(guard::panelButtons).run(A::ViewCommand, 3).r);
    t.push_back(button(16, "Edit The Legend").when(guard::editMenu).run(A::ShowDiagramOptions, 2).r);
    t.push_back(button(12, "Display/Hide The Sound Effects Controller").when(guard::normalMode).run(A::ViewCommand, 2).r);
    t.push_back(button(7, "Show/Hide Symbol Reference Boxes").group().when(guard::referenceBoxes).run(A::ViewCommand, 6).starts(kStartsChecked).r);
    t.push_back(button(17, "Display/Hide The Test Probe").group().when(guard::toolbarProbe).run(A::TestProbeButton).r);
    t.push_back(button(18, "Red Jumper Clip 1").group().when(guard::jumperClip).run(A::JumperClipCommand, 1).r);
    t.push_back(button(19, "Red Jumper Clip 2").when(guard::jumperClip).run(A::JumperClipCommand, 2).r);
    t.push_back(button(20, "Green Jumper Clip 1").group().when(guard::jumperClip).run(A::JumperClipCommand, 3).r);
    t.push_back(button(21, "Green Jumper Clip 2").when(guard::jumperClip).run(A::JumperClipCommand, 4).r);
}

// Runs once, from the static in commandTable(). The builders must not call commandTable() or
// findCommand(), as entering that static's initialisation again on the same thread is undefined
// behaviour. The document menus come after the diagram's, so they win a Ctrl letter if their view
// masks ever overlap.
std::vector<CommandRow> buildTable()
{
    std::vector<CommandRow> t;
    addDiagramFileMenu(t);
    addDiagramEditMenu(t);
    addDiagramViewAndOptionsMenus(t);
    addDiagramComponentMenus(t);
    addHelpMenu(t, 9, 220);
    addDocumentFileAndEditMenus(t);
    addDocumentViewMenus(t);
    addDocumentFormatMenus(t);
    addHelpMenu(t, 1008, 1240);
    addEditToolbar(t);
    return t;
}

// Positions of the edit toolbar's buttons; 0 marks a separator.
const std::array<int32_t, kEditToolbarPositions + 1>& editToolbarLayout()
{
    // Worked out once from the row order. Index 0 is unused, so positions count from 1.
    static const std::array<int32_t, kEditToolbarPositions + 1> layout = [] {
        std::array<int32_t, kEditToolbarPositions + 1> ids{};
        int32_t position = 0;
        for (const CommandRow& row : commandTable()) {
            if (row.bar != CommandBar::EditToolbar) continue;
            // Skips one slot, which keeps its initial 0. Buttons 4 and 13 take positions 1 and 2;
            // button 5 opens a group, so 3 stays free and it lands on 4. The position test
            // prevents a separator before the first button.
            if (row.beginGroup && position > 0) ++position; // the separator
            // at() throws std::out_of_range when the rows need more positions than
            // kEditToolbarPositions, so adding a button or a group may mean raising that constant.
            ids.at(++position) = row.id;
        }
        return ids;
    }();
    return layout;
}

} // namespace

// The table is built on the first call, which the language makes safe against concurrent callers.
// The vector is const, so the span and pointers into it stay valid for the rest of the run.
std::span<const CommandRow> commandTable()
{
    static const std::vector<CommandRow> table = buildTable();
    return table;
}

// Needs the bar as well as the id because the numbers overlap: 4 is the View menu on the main bar
// and New Default Project on the toolbar. Searches from the front, so the first match counts, and
// answers nullptr when there is none.
const CommandRow* findCommand(CommandBar bar, int32_t id)
{
    const auto rows = commandTable();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CommandRow& row) {
        return row.bar == bar && row.id == id;
    });
    return found == rows.end() ? nullptr : &*found;
}

// A command is allowed only if its own guard and those of its ancestors agree. For item 51 that
// means its own guard, then 50 (power off), then 1. The climb ends at parent 0 or at a parent id
// that no row has; a loop of parents that all agree would never end.
bool commandAllowed(const CommandRow& row, const CommandState& state)
{
    for (const CommandRow* r = &row; r != nullptr; r = r->parent ? findCommand(r->bar, r->parent) : nullptr)
        if (!r->guard(state)) return false;
    return true;
}

// Meant for main menu ids only: toolbar buttons use numbers from this range too. A new top-level
// diagram menu outside 1 to 10 would not be hidden with the others.
bool isDiagramSetMenu(int32_t id) { return id >= 1 && id <= 10; }

// Decides visibility by display type `t`, where 2 is the wire labels and 1, 3 and 4 are the text
// documents. nullopt means this function has no say over the id, which differs from false, "hide
// it". With t = 2, Format (1006) gives false, while Label (1004) gives true if the document's flag
// is 0.
std::optional<bool> menuVisibleForDisplayType(int32_t id, int32_t t, const CommandState& state)
{
    const bool document = t >= 1 && t <= 4;
    const bool textDocument = t == 1 || t == 3 || t == 4;
    // The flag is read only for t from 1 to 4; the && keeps documentFlag() from being called with
    // the diagram's 0 or a number out of range.
    const bool permitted = document && state.documentFlag(t) == 0;
    // Any t other than 0 hides the diagram menus. A value outside 0 to 4 hides the document menus
    // as well.
    if (isDiagramSetMenu(id)) return t == 0;
    switch (id) {
    case 1001:
    case 1003:
    case 1008:
        return document;
    case 1002:
    case 1005:
    case 1006:
    case 1007:
        return textDocument && permitted;
    case 1004:
        return t == 2 && permitted;
    case 1140:
    case 1141:
    case 1142:
    case 1143:
    case 1144:
        return textDocument;
    default:
        return std::nullopt;
    }
}

// Gives the menu id for each Ctrl letter used in the table, or 0 where the letter has no row in
// this view. 'P' for display type 3 gives 1102, the workbook's print item. Guards are not
// consulted here.
std::map<char, int32_t> ctrlKeyBindings(int32_t displayType)
{
    // The first pass enters all letters with 0, so the result has the same keys for any display
    // type and an unbound letter can be told from one the table does not use.
    std::map<char, int32_t> keys;
    for (const CommandRow& row : commandTable())
        if (row.ctrlKey != 0) keys.emplace(row.ctrlKey, 0);
    // The second pass fills in the rows bound in this view. Assignment overwrites, so the last
    // matching row in the table keeps the letter.
    for (const CommandRow& row : commandTable())
        if (row.ctrlKey != 0 && (row.keyViews & viewBit(displayType)) != 0) keys[row.ctrlKey] = row.id;
    return keys;
}

// The reverse of editToolbarIdAt(): button 5 gives position 4. Since positions start at 1, the
// answer 0 can stand for an id that has no button.
int32_t editToolbarPosition(int32_t id)
{
    const auto& layout = editToolbarLayout();
    for (int32_t position = 1; position <= kEditToolbarPositions; ++position)
        if (layout[position] == id) return position;
    return 0;
}

// Answers 0 both for a separator and for a position out of range: position 3 gives 0, position 4
// gives 5.
int32_t editToolbarIdAt(int32_t position)
{
    if (position < 1 || position > kEditToolbarPositions) return 0;
    return editToolbarLayout()[position];
}

// The order follows the display types, 0 for the diagram up to 4 for the notes, the same numbering
// the Ctrl+P rows and menuVisibleForDisplayType() rely on. Moving a tab would break that match.
const std::array<MainTab, 5>& mainTabs()
{
    static const std::array<MainTab, 5> tabs{{{"Ladder Diagram", "Display The Ladder Diagram"},
                                              {"Document", "Display The Main Document"},
                                              {"Wire Labels", "Display The Wire Labels"},
                                              {"Workbook", "Display The Workbook"},
                                              {"Notes", "Display The Notes"}}};
    return tabs;
}

} // namespace relaywright
