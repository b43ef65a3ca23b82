/*
 * Shows the parent chosen in assignment mode and its children as a stack of coloured pages with a
 * toolbar, details and option controls. Rebuild runs three steps in a fixed order: measuring reads
 * the engine's lists into pages_ and works out items_, the scroll bar layout derives the range and
 * offset_ from them, and building fills the controls from all three. Pages, rectangles and loaded
 * elements share one index, with 0 for the parent. Option clicks read the cell or link record
 * afresh from the engine, change it, write it back and mark the diagram modified.
 */
#include "app/circuit/assignment_panel.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/contact_logic_dialog.h"
#include "app/circuit/delay_setting_dialog.h"
#include "app/circuit/jumper_clip_buttons.h"
#include "app/controls/picture_toolbar.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace relaywright {

namespace {

using namespace assignmode;

constexpr int kScrollBarWidth = 17;
constexpr int kPanelMargin = 10, kLineGap = 5, kToolbarLeft = 7, kToolbarTop = 3;
// A strip holds five items of 32 pixels, 4 apart, 4 in from its left edge.
constexpr int kToolbarWidth = 4 + 5 * (kToolbarPlaceSize + 4);
constexpr const char* kDelayedOptionCaption = "Delayed (Controlled by the relay's delay settings.)";
// Pictures 1 to 5 match the items; picture 6 exists only in the parent's list, where
// toolbarPictures appends it last.
constexpr int32_t kContactConfigurationItem = 5, kDisabledContactConfigurationPicture = 6;
const QColor kParentColour(235, 255, 235), kChildColour(255, 255, 235);
// The expanded bit lives in PanelFlags and the other two in BitProperty, so the equal values of 1
// do not clash.
constexpr int32_t kExpandedBit = 1, kRetriggerBit = 1, kPowerAppliedBit = 4;

// The result is a copy: a change to it reaches the engine only through SETLADINDEX.
rw::LADINDEX cellAt(const PanelPage& page)
{
    rw::LADINDEX cell{};
    GETLADINDEX(page.rung, page.plane, page.column, cell);
    return cell;
}

// An empty cell's code of 0 gives class type 0 without asking the engine.
int32_t classTypeOf(int32_t code) { return code > 0 ? GETLADSYMBOLCLASSTYPE(code) : 0; }
int32_t classOf(int32_t code) { return code > 0 ? GETLADSYMBOLCLASS(code) : 0; }
bool expanded(const rw::LADINDEX& cell) { return (cell.PanelFlags & kExpandedBit) != 0; }

// The toolbar pictures, drawn here: expand, collapse, delays, find, and the
// fifth item (contact logic on the parent, removal on a child); `grey` draws
// the disabled form.
QPixmap toolbarPicture(int32_t item, bool child, bool grey = false)
{
    constexpr int kSide = 24;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are drawn on a 16-unit grid enlarged 1.5 times: a line from 3 to 13 runs from
    // pixel 4.5 to 19.5, and the pen of 2 becomes 3 pixels wide.
    p.scale(kSide / 16.0, kSide / 16.0);
    p.setPen(QPen(grey ? QColor(150, 150, 150) : QColor(0, 70, 140), 2));
    switch (item) {
    case 1:
        p.drawLine(3, 8, 13, 8);
        p.drawLine(8, 3, 8, 13);
        break;
    case 2: p.drawLine(3, 8, 13, 8); break;
    case 3:
        p.drawEllipse(2, 2, 12, 12);
        p.drawLine(8, 8, 8, 4);
        p.drawLine(8, 8, 11, 9);
        break;
    case 4:
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
        break;
    default:
        if (child) {
            p.setPen(QPen(QColor(180, 0, 0), 2));
            p.drawLine(3, 3, 13, 13);
            p.drawLine(13, 3, 3, 13);
        } else {
            p.drawRect(2, 3, 12, 10);
            p.drawLine(5, 6, 11, 6);
            p.drawLine(5, 10, 11, 10);
        }
        break;
    }
    return pixmap;
}

// imagelistAMPropParent and imagelistAMPropChild: item n shows picture n; the
// parent's list adds the disabled contact-logic picture.
std::shared_ptr<const ToolbarImageList> toolbarPictures(bool child)
{
    const auto make = [](bool forChild) {
        auto list = std::make_shared<ToolbarImageList>();
        for (int32_t item = 1; item <= 5; ++item) list->add(toolbarPicture(item, forChild));
        if (!forChild) list->add(toolbarPicture(kContactConfigurationItem, false, true));
        return list;
    };
    // Both lists are made on the first call and shared by the toolbars from then on. They cannot
    // be made at namespace level, since a QPixmap needs the running application object.
    static const std::shared_ptr<const ToolbarImageList> parent = make(false), children = make(true);
    return child ? children : parent;
}

const std::array<const char*, 5> kParentTips{"Display additional information.", "Hide additional information.",
                                             "Set the delay times.", "Show the symbol in the diagram.",
                                             "Contact Configuration"};
const std::array<const char*, 5> kChildTips{"Display additional information.", "Hide additional information.",
                                            "Set the delay times.", "Show the symbol in the diagram.",
                                            "Remove this symbol from the group."};

// The delay dialog's kind for a parent, from its class record's option bits.
std::optional<int32_t> parentDelayKind(int32_t symbolClass)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(symbolClass, record);
    // Option n sits in byte n / 8 at bit n % 8: option 10 is bit 2 of byte 1, and option 28 is bit
    // 4 of byte 3.
    const auto bit = [&](int n) { return ((record.MenuBits[n / 8] >> (n % 8)) & 1) != 0; };
    // The pairs are tried in this order and the first set bit wins, so a class with both 31 and 11
    // gets kind 50. With none set there is no kind, and toolbarItem then opens no dialog.
    for (const auto& [n, kind] : std::array<std::pair<int, int32_t>, 7>{
             {{10, 18}, {28, 39}, {29, 40}, {31, 50}, {11, 19}, {12, 20}, {13, 21}}})
        if (bit(n)) return kind;
    return std::nullopt;
}

// What a parent page offers below its description. Neither list may grow past two entries, because
// a page has two pairs of delay labels and two radio buttons to show them with. The captions point
// to string literals, so copies own nothing.
struct ParentOptions {
    std::vector<std::pair<const char*, int32_t>> delayRows; // label, property 1 or 2
    std::vector<const char*> optionButtons;
    const char* checkBox = nullptr;
    bool delaysItem = false;
};

ParentOptions parentOptions(int32_t classType, int32_t symbolClass)
{
    ParentOptions o;
    // Only loads that take assignments but not associations have options; for other parents the
    // page ends after the description.
    if (!isAssignmentLoad(classType) || isAssociationLoad(classType)) return o;
    // The first matching branch decides, so a class gets delay rows or option buttons but not
    // both.
    if (isRelay(1, symbolClass) || classType == kPhaseMonitor || isRelay(6, symbolClass) ||
        isRelay(3, symbolClass) || symbolClass == 10) {
        o.delayRows = {{"Delay On:", 1}, {"Delay Off:", 2}};
        o.delaysItem = true;
        if (isRelay(6, symbolClass)) o.checkBox = "Can Be Re-triggered";
    } else if (isRelay(5, symbolClass)) {
        o.delayRows = {{"Delay Before Latching:", 1}};
        o.delaysItem = true;
    } else if (symbolClass == kCyclingClass) {
        o.optionButtons = {"Start On Cycle #1", "Start On Cycle #2"};
    } else if (symbolClass == kTriggerClass) {
        o.optionButtons = {"Triggers On Power Removed", "Triggers On Power Applied"};
    }
    return o;
}

// Places a label at the page's left margin, one line below the previous.
void placeLine(QLabel* label, const std::string& text, int& y, int width)
{
    // The text goes in first because sizeHint measures what the label holds now.
    label->setText(toQt(text));
    label->setGeometry(kPanelMargin, y, width, label->sizeHint().height());
    label->show();
    y += label->sizeHint().height() + kLineGap;
}

// A delay row: its label and, beside it, the value.
void placeDelayRow(QLabel* label, QLabel* value, const char* caption, float stored, bool enabled, int& y)
{
    label->setText(caption);
    label->setGeometry(kPanelMargin, y, label->sizeHint().width(), label->sizeHint().height());
    value->setText(toQt(DelayValueText(stored)));
    value->setGeometry(label->x() + label->width() + kPanelMargin / 2, y, value->sizeHint().width(),
                       value->sizeHint().height());
    // Label and value are greyed together, so a row that does not apply still keeps its place.
    for (QLabel* l : {label, value}) {
        l->setEnabled(enabled);
        l->show();
    }
    y += label->sizeHint().height() + kLineGap;
}

// A page's strip, set up as the panel's toolbars are: five items in the
// page's colour.
void setUpPageToolbar(ucToolbar& toolbar, bool parentPage)
{
    toolbar.SetImageList(toolbarPictures(!parentPage));
    toolbar.setBackgroundColor(parentPage ? rgbOf(kParentColour) : rgbOf(kChildColour));
    toolbar.setItemSpace(4);
    toolbar.setBorderOfs(2);
    toolbar.setBorderSize(1);
    toolbar.setXofs(4);
    toolbar.setYofs(4);
    for (const char* tip : parentPage ? kParentTips : kChildTips) toolbar.AddItem(tip);
    toolbar.SetHeight();
    // The numbers refer to the items added just above, counted from 1, so the tips must be added
    // first.
    for (int32_t item = 1; item <= 5; ++item) toolbar.ItemNormalPictureIndex(item, item);
    if (parentPage) toolbar.ItemDisabledPictureIndex(kContactConfigurationItem, kDisabledContactConfigurationPicture);
}

// Qt shows a child along with its parent unless the child was hidden explicitly, so this keeps a
// new control out of view until its page asks for it.
template <typename T> T* hidden(T* control)
{
    control->hide();
    return control;
}

} // namespace

std::string PanelClassLine(int32_t symbolCode)
{
    const int32_t classType = classTypeOf(symbolCode);
    // The engine hands over the string, which is copied and then freed through the converter's own
    // routine. A null name counts as empty.
    char* typeName = GETSYMBOLCLASSNAME(classType);
    std::string line = "Type:  " + std::string(typeName ? typeName : "") + " - ";
    RW16CONVERT_FREESTRING(typeName);
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(classOf(symbolCode), record);
    // ClassName is a fixed field that need not end in a zero, so the length stops at its size;
    // trailing blanks of padding are then cut off.
    std::string name(record.ClassName, strnlen(record.ClassName, sizeof record.ClassName));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    return line + name;
}

std::string PanelLocationLine(int32_t rung, int32_t plane, int32_t column)
{
    return "Location:  Rung " + std::to_string(rung) + ", Column " + std::to_string(column) + ", " +
           OrientationText(plane);
}

std::string PanelDescriptionLine(int32_t descriptionText)
{
    if (descriptionText <= 0 || GETDESCRIPTIONTEXTLENGTH(descriptionText) == 0) return "Description:  <No Description>";
    // The string gets its full length first because the engine writes straight into its buffer.
    std::string text(static_cast<size_t>(GETDESCRIPTIONTEXTLENGTH(descriptionText)), ' ');
    GETDESCRIPTIONTEXT(descriptionText, text.data());
    // The label has room for one line, so line breaks become blanks; a CR LF pair turns into two.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return "Description:  " + text;
}

// Builds the fixed frame: the title bar, the page area and the scroll bar. The pages are loaded
// later, when they are first needed.
AssignmentPanel::AssignmentPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("AssignmentPanel");
    titleBar_ = new QFrame(this);
    titleBar_->setObjectName("picProperties17");
    titleBar_->setFrameShape(QFrame::StyledPanel);
    title_ = new QLabel(QString::fromUtf8("Assignments / Associations / Groups"), titleBar_);
    title_->setObjectName("lblProperties17");
    title_->setAlignment(Qt::AlignCenter);
    area_ = new QWidget(this);
    area_->setObjectName("picProperties16");
    area_->setAutoFillBackground(true);
    scroll_ = new QScrollBar(Qt::Vertical, area_);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // Changes the panel makes to the bar itself carry settingScroll_ and must not build pages,
        // since items_ and offset_ may be halfway through an update.
        if (settingScroll_ || scroll_->maximum() == 0 || !area_->isEnabled()) return;
        // Scrolling moves the pages without changing their heights, so only the offset and the
        // pages are redone, not the measuring.
        offset_ = PanelScrollOffset(items_, parentHasPage_, value, scroll_->maximum(), areaInTwips());
        const AssignmentModeRecord& v = AssignmentModeValues();
        BuildAssignmentPanelPages(v[kParentKind], v[kParentRung], v[kParentPlane], v[kParentColumn]);
    });
    // The font is set on the panel so that controls loaded later inherit it.
    QFont font(QString::fromStdString(ProgramFontName()));
    font.setPointSize(10);
    setFont(font);
    // The title bar reads as the drawing-object face's own does.
    QFont titleFont = QWidget::font();
    titleFont.setBold(true);
    title_->setFont(titleFont);
}

void AssignmentPanel::SetAssignmentPanelTitle(int32_t kind) { setTitle(QString::fromStdString(AssignmentPanelTitle(kind))); }
void AssignmentPanel::setTitle(const QString& title) { title_->setText(title); }

// The layout routines reckon in twips; buildPage divides by kTwipsPerPixel to get back to pixels.
PanelArea AssignmentPanel::areaInTwips() const
{
    return {area_->width() * kTwipsPerPixel, area_->height() * kTwipsPerPixel, kScrollBarWidth * kTwipsPerPixel,
            kTwipsPerPixel};
}

void AssignmentPanel::resizeEvent(QResizeEvent*)
{
    const AssignmentPanelPlaces places = PlaceAssignmentPanel(width(), height(), kTwipsPerPixel);
    const auto place = [](QWidget* widget, const PixelRect& r) { widget->setGeometry(r.left, r.top, r.width, r.height); };
    place(titleBar_, places.titleBar);
    place(title_, places.caption);
    place(area_, places.pageArea);
    titleBar_->raise(); // its bottom line stays over the page area's top
    // Which pages are in view depends on the area's height, so a resize rebuilds unless the
    // callback says no. Without a callback it does so each time.
    if (!rebuildsOnResize || rebuildsOnResize()) Rebuild();
}

void AssignmentPanel::resetScroll()
{
    offset_ = 0;
    // The flag keeps the valueChanged handler quiet: chooseParent resets the bar before the new
    // parent is in the mode values, so a build now would still go by the old ones.
    settingScroll_ = true;
    scroll_->setValue(0);
    settingScroll_ = false;
}

void AssignmentPanel::Rebuild()
{
    const AssignmentModeRecord& v = AssignmentModeValues();
    MeasureAssignmentPanelItems(v[kParentRung], v[kParentPlane], v[kParentColumn]);
    // The bar must be shown or hidden before the pages are built, because lineWidthBeforeScrollBar
    // shortens the child texts to what the bar leaves free.
    LayoutAssignmentPanelScrollBar();
    BuildAssignmentPanelPages(v[kParentKind], v[kParentRung], v[kParentPlane], v[kParentColumn]);
}

// Collects the cells the panel shows and lays out their rectangles. The list comes from the group
// table, the common-point table or the assignment table, depending on the parent's kind.
void AssignmentPanel::MeasureAssignmentPanelItems(int32_t rung, int32_t plane, int32_t column)
{
    pages_.clear();
    // One empty rectangle stays even without a parent, so items_ has an entry 0 that the scroll
    // routines are given.
    items_ = {PanelRect{}};
    parentHasPage_ = false;
    if (rung <= 0 || column <= 0) return;
    const PanelPage parent{rung, plane, column, true};
    const rw::LADINDEX cell = cellAt(parent);
    const int32_t kind = classTypeOf(cell.SymbolCode), symbolClass = classOf(cell.SymbolCode);
    parentHasPage_ = ParentHasPage(kind);
    // The parent takes slot 0 even when parentHasPage_ is false, so children start at 1 in either
    // case.
    pages_.push_back(parent);
    const auto addMember = [&](int32_t r, int32_t p, int32_t c) { pages_.push_back({r, p, c, false}); };
    if (kind == kSwitch || kind == kBreaker) {
        const int32_t table = kind == kSwitch ? 0 : 1;
        const int32_t first = GETLADGROUPPTRSTART(table, cell.DeviceGroup);
        // The group table gives a start and a count: start 20 with a total of 3 reads records 20,
        // 21 and 22. Group 0 means no group and adds nothing.
        for (int32_t i = 0; cell.DeviceGroup > 0 && i < GETGROUPTOTAL(table, cell.DeviceGroup); ++i) {
            rw::GROUPMEMBER member{};
            GETLADGROUPSTRUCTURE(table, first + i, member);
            addMember(member.MemberRung, member.MemberPlane, member.MemberColumn);
        }
    } else if (kind == kCommonPoint) {
        // For a common point the link field holds its group number, and the end index is
        // inclusive.
        for (int32_t i = GETCOMMONPOINTPTRSTART(cell.AssignmentLink);
             cell.AssignmentLink > 0 && i <= GETCOMMONPOINTPTREND(cell.AssignmentLink); ++i) {
            rw::COMMONPOINT point{};
            GETCOMMONPOINTSTRUCTURE(i, point);
            addMember(point.Rung, point.Plane, point.Column);
        }
    } else if (cell.AssignmentLink > 0) {
        // Here too the end is inclusive: start 40 and end 42 give three child pages.
        for (int32_t n = GETLADASSIGNMENTPTRSSTART(cell.AssignmentLink);
             n <= GETLADASSIGNMENTPTRSEND(cell.AssignmentLink); ++n) {
            rw::LADASSIGNMENT record{};
            GETLADASSIGNMENTSTRUCTURE(n, record);
            addMember(record.ChildRung, record.ChildPlane, record.ChildColumn);
        }
    }
    std::vector<int32_t> heights;
    // A child page's height follows from the parent's kind and class, since they decide which
    // options it shows; the child's own cell only tells whether it is expanded. Page i has its
    // height at i - 1.
    for (size_t i = 1; i < pages_.size(); ++i) heights.push_back(ChildPageHeight(kind, symbolClass, expanded(cellAt(pages_[i]))));
    items_ = LayOutPanelPages(ParentPageHeight(kind, symbolClass, expanded(cell)), heights, areaInTwips());
}

void AssignmentPanel::LayoutAssignmentPanelScrollBar()
{
    const int32_t steps = PanelScrollSteps(items_, parentHasPage_, areaInTwips());
    // Setting the range can move the bar's value and so raise valueChanged, which would build
    // pages from a stale offset.
    settingScroll_ = true;
    if (steps < 1) {
        offset_ = 0;
        scroll_->setRange(0, 0);
        scroll_->hide();
    } else {
        scroll_->setGeometry(area_->width() - kScrollBarWidth, 0, kScrollBarWidth, area_->height());
        scroll_->setRange(0, steps);
        scroll_->setSingleStep(1);
        scroll_->setPageStep(1);
        scroll_->show();
        // The offset is taken after setRange has clamped the value: a bar at 8 whose range shrinks
        // to 5 steps now stands at 5.
        offset_ = PanelScrollOffset(items_, parentHasPage_, scroll_->value(), steps, areaInTwips());
    }
    settingScroll_ = false;
}

// Gives null for an index past the end and for a slot not loaded yet, so click handlers can test
// whether their page still exists.
const PanelPageControls* AssignmentPanel::pageControls(size_t i) const
{
    return i < elements_.size() ? elements_[i].get() : nullptr;
}

size_t AssignmentPanel::loadedPageCount() const
{
    size_t loaded = 0;
    // Slots can be empty, so the vector's size may exceed this count.
    for (const auto& e : elements_) loaded += e ? 1 : 0;
    return loaded;
}

// Creates the controls of page i, all under its frame, so that deleting the frame deletes them
// too. They are filled in by buildPage and reused for whichever cell the page shows next.
std::unique_ptr<PanelPageControls> AssignmentPanel::loadElement(size_t i)
{
    auto e = std::make_unique<PanelPageControls>();
    const bool parentPage = i == 0;
    e->shape = hidden(new QFrame(area_));
    e->shape->setFrameShape(QFrame::Box);
    e->shape->setAutoFillBackground(true);
    QPalette palette = e->shape->palette();
    palette.setColor(QPalette::Window, parentPage ? kParentColour : kChildColour);
    e->shape->setPalette(palette);
    e->toolbar = hidden(new ucToolbar(e->shape, static_cast<int32_t>(i)));
    setUpPageToolbar(*e->toolbar, parentPage);
    // The handler keeps the index, not the element, which may be gone by the time of a click.
    e->toolbar->ItemMouseUp = [this, i](int32_t item, int32_t button, int32_t, float x, float y) {
        constexpr float kPlaceTwips = kToolbarPlaceSize * kTwipsPerPixel;
        // Only a left-button release inside the item's own square counts, so sliding off before
        // letting go cancels the press.
        if (button != 1 || x < 0 || y < 0 || x >= kPlaceTwips || y >= kPlaceTwips) return;
        // A copy: a rebuild may unload the element (pages above 50).
        if (const PanelPageControls* page = pageControls(i)) toolbarItem(PanelPage(page->cells), item);
    };
    for (QLabel** label : {&e->className, &e->location, &e->name, &e->delayOnLabel, &e->delayOn, &e->delayOffLabel,
                           &e->delayOff})
        *label = hidden(new QLabel(e->shape));
    // These three controls exist on element 0 alone, which is never unloaded, so their handlers
    // can use elements_[0] directly.
    if (parentPage) {
        e->parentCheck = hidden(new QCheckBox(e->shape));
        // Qt sends clicked for the user's clicks but not for setChecked, so filling a page from a
        // cell does not write back to the engine. The other option controls rely on this as well.
        connect(e->parentCheck, &QCheckBox::clicked, this, [this](bool on) {
            const PanelPage page = elements_[0]->cells;
            rw::LADINDEX target = cellAt(page);
            target.BitProperty = on ? target.BitProperty | kRetriggerBit : target.BitProperty & ~kRetriggerBit;
            SETLADINDEX(page.rung, page.plane, page.column, target);
            SetDiagramModified();
        });
        for (int index = 0; index < 2; ++index) {
            e->parentOptions[index] = hidden(new QRadioButton(e->shape));
            connect(e->parentOptions[index], &QRadioButton::clicked, this, [this, index] { parentOptionClicked(index); });
        }
        return e;
    }
    // The two buttons share a container of their own because Qt makes radio buttons exclusive
    // among those with the same parent. They are not hidden themselves, so they appear with the
    // container.
    e->contactOptions = hidden(new QWidget(e->shape));
    for (int32_t option = 0; option < 2; ++option) {
        e->contactOption[option] = new QRadioButton(
            option == 0 ? "Instantaneous" : kDelayedOptionCaption, e->contactOptions);
        connect(e->contactOption[option], &QRadioButton::clicked, this,
                [this, i, option] { contactOptionClicked(i, option); });
    }
    e->manualReset = hidden(new QCheckBox("Manual Reset", e->shape));
    connect(e->manualReset, &QCheckBox::clicked, this, [this, i](bool ticked) { manualResetClicked(i, ticked); });
    return e;
}

PanelPageControls& AssignmentPanel::element(size_t i)
{
    // Pages out of view are skipped, so the first child needed may be number 20; the slots before
    // it stay empty until they are wanted.
    if (elements_.size() <= i) elements_.resize(i + 1);
    if (!elements_[i]) elements_[i] = loadElement(i);
    return *elements_[i];
}

void AssignmentPanel::hideAndUnloadPages()
{
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (!elements_[i]) continue;
        elements_[i]->shape->hide();
        // A page's own control may be the one whose click rebuilds: it goes once that click is over.
        if (i > kKeptPanelPages) elements_[i]->shape->deleteLater();
    }
    // Slot 0 is the parent, hence the 1 added to the kept child pages. The records go at once,
    // while the frames wait for deleteLater.
    if (elements_.size() > kKeptPanelPages + 1) elements_.resize(kKeptPanelPages + 1);
}

void AssignmentPanel::BuildAssignmentPanelPages(int32_t mode, int32_t rung, int32_t, int32_t column)
{
    hideAndUnloadPages();
    // The old pages are hidden by now, so returning here leaves an empty panel.
    if (mode == 0 || rung == 0 || column == 0 || pages_.empty()) return;
    // Painting is held back until the pages are placed, so the user does not see them hidden and
    // shown one by one.
    area_->setUpdatesEnabled(false);
    const int32_t kind = AssignmentModeValues()[kParentKind];
    // Long contact lists get controls only for the children in view; group, common-point and
    // association parents have all their children built.
    const bool onlyVisibleChildren = kind != kSwitch && kind != kBreaker && kind != kCommonPoint &&
                                     !isAssociationLoad(kind);
    const int32_t areaBottom = areaInTwips().height;
    if (parentHasPage_) buildPage(0, pages_[0], items_[0]);
    for (size_t i = 1; i < pages_.size() && i < items_.size(); ++i) {
        // With an area 6000 high and offset_ at -3000, a page from 2000 to 2900 lies at -1000 to
        // -100 and is skipped. One from 8000 to 9500 lies at 5000 to 6500: it is built and,
        // reaching past the bottom, ends the loop.
        const int32_t top = items_[i].top + offset_, bottom = items_[i].bottom + offset_;
        if (onlyVisibleChildren && (top >= areaBottom || bottom < 0)) continue;
        buildPage(i, pages_[i], items_[i]);
        if (onlyVisibleChildren && bottom > areaBottom) break;
    }
    // A newly loaded page is stacked above its older siblings, so the bar has to be lifted over it
    // again.
    scroll_->raise();
    area_->setUpdatesEnabled(true);
}

int AssignmentPanel::lineWidthBeforeScrollBar(const PanelPageControls& e) const
{
    // isVisibleTo asks whether the bar would show within the area, which holds even while the
    // panel itself is not on screen. With the bar at 283 and the frame at 5, the width is 283 - 15
    // = 268.
    const int scrollLeft = scroll_->isVisibleTo(area_) ? scroll_->x() : area_->width();
    return scrollLeft - (e.shape->x() + kPanelMargin);
}

// Fills element i for one cell and places it, shifted by the scroll offset. The element may have
// shown another cell before, so everything that depends on the cell is set anew.
void AssignmentPanel::buildPage(size_t i, const PanelPage& page, const PanelRect& rect)
{
    const AssignmentModeRecord& v = AssignmentModeValues();
    const int32_t kind = v[kParentKind];
    const rw::LADINDEX cell = cellAt(page);
    const bool open = expanded(cell);

    PanelPageControls& e = element(i);
    e.cells = page;
    QFrame* shape = e.shape;
    shape->setGeometry(rect.left / kTwipsPerPixel, (rect.top + offset_) / kTwipsPerPixel,
                       (rect.right - rect.left) / kTwipsPerPixel, rect.height() / kTwipsPerPixel);
    const QString own = QString("%1,%2,%3").arg(page.rung).arg(page.plane).arg(page.column);
    // A parent page carries its own cell and a child page the parent's followed by its own, each
    // as rung, plane, column: "3,1,2,7,1,4" is the child at rung 7 under the parent at rung 3.
    shape->setProperty("cells", page.parent ? own
                                            : QString("%1,%2,%3,").arg(v[kParentRung]).arg(v[kParentPlane]).arg(
                                                  v[kParentColumn]) + own);
    // Controls left from the previous cell go first. Only direct children are hidden: the contact
    // buttons inside their container would otherwise stay hidden when the container is shown
    // again.
    for (QWidget* control : shape->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) control->hide();

    const ParentOptions options =
        page.parent ? parentOptions(kind, classOf(cell.SymbolCode)) : ParentOptions{};
    const bool associated = !page.parent && isAssociationLoad(kind);
    // Items 1 and 2 are never shown together, as one expands and the other collapses. The delay
    // item needs a parent with delay rows or a child of an association load, and the fifth item is
    // missing on parents other than multi-position ones.
    const std::array<bool, 5> shown{!open, open, page.parent ? options.delaysItem : associated, true,
                                    page.parent ? kind == kMultiPosition : true};
    for (size_t item = 0; item < shown.size(); ++item) e.toolbar->setItemVisible(static_cast<int32_t>(item + 1), shown[item]);
    e.toolbar->setGeometry(kToolbarLeft, kToolbarTop, kToolbarWidth, e.toolbar->height());
    e.toolbar->show();

    // On child pages the class and description lines end before the scroll bar.
    const int width = shape->width() - 2 * kPanelMargin;
    const int fitted = page.parent ? width : std::min(width, lineWidthBeforeScrollBar(e));
    const auto fit = [&](QLabel* label, const std::string& text) {
        if (page.parent) return text;
        const QFontMetrics metrics(label->font());
        return FitTextWithEllipsis(text, fitted, [&metrics](const std::string& part) {
            return static_cast<int32_t>(metrics.horizontalAdvance(toQt(part)));
        });
    };
    int y = kToolbarTop + e.toolbar->height() + kLineGap;
    placeLine(e.className, fit(e.className, PanelClassLine(cell.SymbolCode)), y, fitted);
    // A collapsed page ends after its class line.
    if (open) {
        placeLine(e.location, PanelLocationLine(page.rung, page.plane, page.column), y, width);
        placeLine(e.name, fit(e.name, PanelDescriptionLine(cell.DescriptionText)), y, fitted);
        if (page.parent) buildParentOptions(e, cell, y);
        else buildChildOptions(e, cell, y);
    }
    shape->show();
}

void AssignmentPanel::buildParentOptions(PanelPageControls& e, const rw::LADINDEX& cell, int& y)
{
    const int32_t parentClass = classOf(cell.SymbolCode);
    const ParentOptions options = parentOptions(AssignmentModeValues()[kParentKind], parentClass);
    for (size_t row = 0; row < options.delayRows.size(); ++row) {
        const auto& [caption, n] = options.delayRows[row];
        // The row number picks the labels, the property number the value. A single row such as the
        // latching delay therefore uses the first pair of labels.
        placeDelayRow(row == 0 ? e.delayOnLabel : e.delayOffLabel, row == 0 ? e.delayOn : e.delayOff, caption,
                      n == 1 ? cell.Property1 : cell.Property2, true, y);
    }
    int ox = kPanelMargin;
    const bool byCycle = parentClass == kCyclingClass;
    for (size_t i = 0; i < options.optionButtons.size(); ++i) {
        QRadioButton* option = e.parentOptions[i];
        option->setText(options.optionButtons[i]);
        // A cycling relay keeps the chosen button's index as a number in Property1. For the
        // trigger class the bit decides: set selects button 1, clear selects button 0.
        const bool selected = byCycle ? static_cast<int32_t>(cell.Property1) == static_cast<int32_t>(i)
                                      : ((cell.BitProperty & kPowerAppliedBit) != 0) == (i == 1);
        option->setChecked(selected);
        option->setGeometry(ox, y, option->sizeHint().width(), option->sizeHint().height());
        option->show();
        ox += option->sizeHint().width() + kPanelMargin;
    }
    if (options.checkBox) {
        QCheckBox* check = e.parentCheck;
        check->setText(options.checkBox);
        check->setChecked((cell.BitProperty & kRetriggerBit) != 0);
        check->setGeometry(kPanelMargin, y, check->sizeHint().width(), check->sizeHint().height());
        check->show();
    }
}

void AssignmentPanel::buildChildOptions(PanelPageControls& e, const rw::LADINDEX& cell, int& y)
{
    const AssignmentModeRecord& v = AssignmentModeValues();
    const int32_t kind = v[kParentKind];
    // The child's cell does not name its parent's class, so it is looked up from the parent
    // position in the mode values.
    const int32_t parentClass = classOf(cellAt({v[kParentRung], v[kParentPlane], v[kParentColumn], true}).SymbolCode);
    const PanelPage& page = e.cells;
    if (isAssignmentLoad(kind) && (isRelay(1, parentClass) || kind == kPhaseMonitor)) {
        // The reaction belongs to the link, not to the child's cell, so it is read from the
        // assignment record found by the child's position. Mode 0 is instantaneous; other values
        // count as delayed.
        const int32_t reaction = GETLADASSIGNMENTMODE(GETASSIGNMENTINDEXFROMCHILDPOSITION(page.rung, page.plane, page.column));
        e.contactOption[reaction == 0 ? 0 : 1]->setChecked(true);
        // Side by side below the description (the page has room for one row);
        // the second caption is shortened to what is left of the line, its
        // whole text in the tool tip.
        QRadioButton* delayed = e.contactOption[1];
        const QString caption = QString::fromUtf8(kDelayedOptionCaption);
        const QSize first = e.contactOption[0]->sizeHint();
        const int box = delayed->sizeHint().width() - delayed->fontMetrics().horizontalAdvance(caption);
        const int room = lineWidthBeforeScrollBar(e) - first.width() - kPanelMargin - box;
        const QFontMetrics metrics(delayed->font());
        delayed->setText(toQt(FitTextWithEllipsis(kDelayedOptionCaption, room, [&metrics](const std::string& part) {
            return static_cast<int32_t>(metrics.horizontalAdvance(toQt(part)));
        })));
        delayed->setToolTip(delayed->text() == caption ? QString() : caption);
        const QSize second = delayed->sizeHint();
        e.contactOption[0]->setGeometry(0, 0, first.width(), first.height());
        delayed->setGeometry(first.width() + kPanelMargin, 0, second.width(), second.height());
        e.contactOptions->setGeometry(kPanelMargin, y, e.shape->width() - kPanelMargin,
                                      std::max(first.height(), second.height()));
        e.contactOptions->show();
    } else if (isAssociationLoad(kind)) {
        placeDelayRow(e.delayOnLabel, e.delayOn, "Delay On:", cell.Property1, true, y);
        // placeDelayRow moves y on, so the row's top is kept for the check box beside it.
        const int offTop = y;
        placeDelayRow(e.delayOffLabel, e.delayOff, "Delay Off:", cell.Property2,
                      cell.Property2 != kZeroDelayWithAlternative, y);
        // The sign of Property2 carries the manual reset: -2.5 ticks the box, 2.5 does not.
        e.manualReset->setChecked(cell.Property2 < 0.0f);
        e.manualReset->setGeometry(e.delayOff->x() + e.delayOff->width() + kPanelMargin, offTop - 2,
                                   e.manualReset->sizeHint().width(), e.manualReset->sizeHint().height());
        e.manualReset->show();
    }
}

void AssignmentPanel::parentOptionClicked(int index)
{
    const PanelPage page = elements_[0]->cells;
    rw::LADINDEX target = cellAt(page);
    // Writes the choice in the form buildParentOptions reads it: button 1 stores 1 in Property1
    // for a cycling relay and sets the power bit for the others, leaving the remaining bits alone.
    if (classOf(target.SymbolCode) == kCyclingClass)
        target.Property1 = static_cast<float>(index);
    else
        target.BitProperty = index == 1 ? target.BitProperty | kPowerAppliedBit : target.BitProperty & ~kPowerAppliedBit;
    SETLADINDEX(page.rung, page.plane, page.column, target);
    SetDiagramModified();
}

void AssignmentPanel::contactOptionClicked(size_t i, int32_t option)
{
    const PanelPageControls* e = pageControls(i);
    if (!e) return;
    // The index is looked up at each click because removing a link can renumber the records.
    const int32_t at = GETASSIGNMENTINDEXFROMCHILDPOSITION(e->cells.rung, e->cells.plane, e->cells.column);
    rw::LADASSIGNMENT record{};
    GETLADASSIGNMENTSTRUCTURE(at, record);
    record.Mode = option;
    SETLADASSIGNMENTSTRUCTURE(at, record);
    SetDiagramModified();
}

void AssignmentPanel::manualResetClicked(size_t i, bool ticked)
{
    const PanelPageControls* e = pageControls(i);
    if (!e) return;
    // The cell is copied because Rebuild may unload this element.
    const PanelPage page = e->cells;
    rw::LADINDEX target = cellAt(page);
    target.Property2 = ManualResetApplied(target.Property2, ticked);
    SETLADINDEX(page.rung, page.plane, page.column, target);
    SetDiagramModified();
    // The Delay Off value and whether its row is enabled both follow from Property2, so the page
    // has to be filled again.
    Rebuild();
}

void AssignmentPanel::toggleExpanded(const PanelPage& page, bool open)
{
    rw::LADINDEX cell = cellAt(page);
    // The state is kept in the cell itself, so it outlasts the page's controls, and each page
    // opens and closes on its own.
    cell.PanelFlags = open ? cell.PanelFlags | kExpandedBit : cell.PanelFlags & ~kExpandedBit;
    SETLADINDEX(page.rung, page.plane, page.column, cell);
    SetDiagramModified();
    Rebuild();
}

void AssignmentPanel::toolbarItem(const PanelPage& page, int32_t item)
{
    AssignmentModeRecord& v = AssignmentModeValues();
    const int32_t kind = v[kParentKind];
    switch (item) {
    case 1: return toggleExpanded(page, true);
    case 2: return toggleExpanded(page, false);
    case 3: {
        // A child's delay item always opens kind 64, while a parent's kind comes from its class
        // record and may be absent.
        const std::optional<int32_t> delayKind =
            page.parent ? parentDelayKind(classOf(cellAt(page).SymbolCode)) : std::optional<int32_t>{64};
        if (delayKind) ShowDelaySettingDialog(*delayKind, page.rung, page.plane, page.column);
        // The rebuild shows the delays the cell holds once the dialog is closed.
        return Rebuild();
    }
    case 4: return ScrollToAssignmentCell(page.rung, page.plane, page.column);
    default: {
        if (page.parent) {
            ShowMPContactLogicDialog(page.rung, page.plane, page.column, cellAt(page).Frame);
            return Rebuild();
        }
        const RemovalQuestion question = ChildRemovalQuestion(kind);
        // Any answer but Yes leaves the link and the panel as they are.
        if (ShowMessageBox(question.text, msgbox::kYesNo | msgbox::kIconQuestion, question.title, this, "", 0,
                           nullptr, 0, kMessageMaxWidth) != msgbox::kResultYes)
            return;
        const bool byGroup = kind == kSwitch || kind == kBreaker;
        // The number is chosen as in clickChild: the group for switches and breakers, the
        // assignment for other parents.
        RemoveAssignmentModeChild(byGroup ? v[kGroupNumber] : v[kAssignmentNumber], cellAt(page), page.rung,
                                  page.plane, page.column);
        // The removed link's lines are still in the diagram windows, so they are redrawn along
        // with the panel.
        RedrawDiagramWindows();
        return Rebuild();
    }
    }
}

void ScrollToAssignmentCell(int32_t rung, int32_t plane, int32_t column)
{
    ZoomWindowToCell(rung, plane, column, true);
}

// The functions hold a reference to the panel, not a share in it, so DisconnectAssignmentPanel
// must run before the panel is destroyed.
void ConnectAssignmentPanel(AssignmentPanel& panel)
{
    AssignmentModeServices& s = assignmentModeServices();
    s.setPanelTitle = [&panel](const std::string& title) { panel.setTitle(toQt(title)); };
    s.resetPanelScroll = [&panel] { panel.resetScroll(); };
    s.rebuildPanel = [&panel] { panel.Rebuild(); };
}

void DisconnectAssignmentPanel()
{
    // The three functions are left empty rather than put back to their defaults; the window
    // services are not touched.
    AssignmentModeServices& s = assignmentModeServices();
    s.setPanelTitle = nullptr;
    s.resetPanelScroll = nullptr;
    s.rebuildPanel = nullptr;
}

} // namespace relaywright
