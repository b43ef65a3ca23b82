/*
 * Works out what the property pages show and applies their edits to the drawing objects, without
 * keeping state of its own. Object vectors hold their first object at index 1, and Status decides
 * which objects take part. Reading goes through sharedValue, which folds the selection into one
 * value or kMixedOption, and through engine calls on the same array; writing goes through
 * changeSelected. The remaining functions are plain rules for the symbol page: its rows, version
 * steps, change tests and the numbering and placing of connection points.
 */
#include "app/symbols/editor/property_page_rules.h"

#include "app/editing/drawing_tool_state.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/text_building.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace relaywright {

namespace {

bool selected(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
}

intptr_t arrayOf(const std::vector<rw::DRAWINGOBJECT>& objects)
{
    return reinterpret_cast<intptr_t>(objects.data());
}

int32_t upperBoundOf(const std::vector<rw::DRAWINGOBJECT>& objects)
{
    return static_cast<int32_t>(objects.size()) - 1;
}

// The value all selected objects share, or -1 when they differ (or none is selected).
template <class Value>
int32_t sharedValue(const std::vector<rw::DRAWINGOBJECT>& objects, const Value& value)
{
    std::optional<int32_t> shared;
    for (size_t n = 1; n < objects.size(); ++n) {
        if (!selected(objects[n])) continue;
        const int32_t v = value(objects[n]);
        // Stops at the first difference: values 1, 1, 0 give kMixedOption at the third object,
        // while 1, 1 gives 1. The optional tells "no value yet" from a value of 0.
        if (shared && *shared != v) return kMixedOption;
        shared = v;
    }
    return shared.value_or(kMixedOption);
}

template <class Change>
void changeSelected(std::vector<rw::DRAWINGOBJECT>& objects, const Change& change)
{
    for (size_t n = 1; n < objects.size(); ++n)
        if (selected(objects[n])) change(objects[n]);
}

void setBitTo(int32_t& bits, int32_t bit, int32_t set_type)
{
    if (set_type != 0)
        SETBIT(bits, bit);
    else
        CLEARBIT(bits, bit);
}

} // namespace

ObjectPropertiesView objectPropertiesOfSelection(const std::vector<rw::DRAWINGOBJECT>& objects)
{
    ObjectPropertiesView view;
    // Element 0 is not an object, so counting starts at 1; the test for an empty vector keeps the
    // iterator from moving past the end.
    const auto count = std::count_if(objects.begin() + (objects.empty() ? 0 : 1), objects.end(), selected);
    if (count == 0) {
        view.nothingSelected = true;
        return view;
    }
    for (int32_t bit = 0; bit < 4; ++bit)
        view.displayOptions[static_cast<size_t>(bit)] =
            sharedValue(objects, [bit](const rw::DRAWINGOBJECT& o) { return EXAMINEBIT(o.Spare2, bit) != 0 ? 1 : 0; });
    const intptr_t array = arrayOf(objects);
    const int32_t upper = upperBoundOf(objects);
    const int32_t textBoxes = GETTOTALHIGHLIGHTEDOBJECTTYPE(array, upper, kTextBoxTool);
    view.colour = GETHIGHLIGHTEDOBJECTSFORECOLOR(array, upper);
    // The text caption and font need a selection made up of text boxes alone: two text boxes and a
    // line give 2 against 3 and take the border branch.
    if (textBoxes < 1 || textBoxes != count) {
        view.colourCaption = "Border Color";
        view.fillShown = GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(array, upper) == 1;
        if (view.fillShown) view.fill = GETHIGHLIGHTEDOBJECTSFILLCOLOR(array, upper);
    } else {
        view.colourCaption = "Text Color:";
        view.fontShown = true;
        view.fontSize = GETHIGHLIGHTEDOBJECTSFONTSIZE(array, upper);
    }
    if (count == 1 && textBoxes == 1) {
        view.textShown = true;
        const auto textBox = std::find_if(objects.begin() + 1, objects.end(), selected);
        char text[8] = {};
        // For a text box FillColor is read as packed characters, in place of a colour.
        GETASCIIZSTRINGFROMLONGASCIICODE(textBox->FillColor, text);
        view.text = text;
    }
    view.checksShown = true;
    for (int32_t point = 1; point <= kConnectionPoints; ++point) {
        const int32_t shared =
            sharedValue(objects, [point](const rw::DRAWINGOBJECT& o) { return EXAMINEBIT(o.Spare1, point) != 0 ? 1 : 0; });
        // A point number is its own index, which leaves slot 0 unused; a point whose bit differs
        // between objects turns grey.
        view.flowChecks[static_cast<size_t>(point)] = shared == kMixedOption ? kCheckGrey : shared;
    }
    return view;
}

ObjectPropertiesView objectPropertiesOfTool(const DrawingToolDefaults& defaults, int32_t tool)
{
    ObjectPropertiesView view;
    // These are the slots that bits 0 to 3 of Spare2 fill for a selection, so the order must
    // match.
    view.displayOptions = {defaults.drawmodebit_edit, defaults.drawmodebit_run, defaults.drawmodebit_print,
                           defaults.drawmodebit_rotate};
    switch (tool) {
    case kTextBoxTool: view.colourCaption = "Text Color:"; break;
    case kLineTool: view.colourCaption = "Line Color"; break;
    default: view.colourCaption = "Border Color"; break;
    }
    view.colour = tool == kTextBoxTool ? defaults.TextColor : defaults.PenColor;
    view.fillShown = ISDRAWINGOBJECTAFILLEDTYPE(tool) != 0;
    view.fill = defaults.FillColor;
    view.fontShown = tool == kTextBoxTool;
    view.fontSize = defaults.FontSize;
    view.checksShown = true;
    return view;
}

std::string pageNumberText(int32_t value) { return rw::joined({value >= 0 ? " " : "", std::to_string(value)}); }

std::vector<std::string> fontSizeListTexts()
{
    std::vector<std::string> texts;
    for (int32_t size = 4; size <= 12; ++size) texts.push_back(pageNumberText(size));
    for (int32_t size = 14; size <= 28; size += 2) texts.push_back(pageNumberText(size));
    return texts;
}

void SetHighlightedDisplayModeBit(std::vector<rw::DRAWINGOBJECT>& objects, int32_t bit_num, int32_t set_type)
{
    changeSelected(objects, [&](rw::DRAWINGOBJECT& o) { setBitTo(o.Spare2, bit_num, set_type); });
}

void SetSEHighlightedPowerFlowBit(std::vector<rw::DRAWINGOBJECT>& objects, int32_t bit_num, int32_t set_type)
{
    changeSelected(objects, [&](rw::DRAWINGOBJECT& o) { setBitTo(o.Spare1, bit_num, set_type); });
}

// The first character goes into the lowest byte: "AB" gives 0x41 + 0x42 * 256 = 16961. Characters
// after the fourth are dropped and an empty text gives 0. Going through uint8_t keeps a character
// above 127 from spreading sign bits over the higher bytes.
int32_t PackTextCode(const std::string& text)
{
    uint32_t code = 0;
    for (size_t j = 0; j < std::min<size_t>(text.size(), 4); ++j)
        code |= static_cast<uint32_t>(static_cast<uint8_t>(text[j])) << (8 * j);
    return static_cast<int32_t>(code);
}

SymbolPropertiesLayout symbolPropertiesLayout(int32_t symbolClass, int32_t classType, bool inStyleGroup,
                                              const rw::SymbolProperties& properties)
{
    SymbolPropertiesLayout layout;
    layout.rows.push_back(kVersionRow);
    switch (classType) {
    case 2:
        if (inStyleGroup && symbolClass != 2 && symbolClass != 3) {
            layout.rows.push_back(kStyleRow);
            layout.chosenStyle = properties.Setting2;
            switch (symbolClass) {
            case 27: layout.styles = {{"NC Contact On Top", 21}, {"NC Contact On Bottom", 22}}; break;
            case 28: layout.styles = {{"NO Style", 43}, {"NC Style", 44}, {"4-Way Style", 48}}; break;
            case 29: layout.styles = {{"NC Contacts On Bottom", 41}, {"NC Contacts On Top", 42}}; break;
            case 30: layout.styles = {{"NO Style Switch", 45}, {"NC Style Switch", 46}}; break;
            default: layout.styles = {{"style 1", 0}, {"style 2", 0}}; break;
            }
        }
        break;
    case 10:
        if (symbolClass == 60) {
            layout.rows.push_back(kStyleRow);
            layout.styles = {{"NC Contact On Top", 21}, {"NC Contact On Bottom", 22}};
            // Any nonzero Setting2 selects the second style, unlike class type 2 above, where the
            // value is taken as it stands.
            layout.chosenStyle = properties.Setting2 != 0 ? 1 : 0;
        }
        break;
    case 14: layout.rows.push_back(kMaxContactsRow); break;
    case 16: layout.rows.push_back(kAmperageRow); break;
    case 20:
        if (symbolClass == 55) layout.rows.push_back(kCountDirectionRow);
        layout.rows.push_back(kResetTypeRow);
        break;
    default: break;
    }
    layout.rows.push_back(kSearchWordsRow);
    return layout;
}

int32_t styleRowTwips(const SymbolPropertiesLayout& layout)
{
    // Testing the size first keeps styles[2] in range. Of the layouts built above, only the three
    // styles of class 28 reach 2865; two styles or none give 1935.
    return layout.styles.size() > 2 && layout.styles[2].picture != 0 ? 2865 : 1935;
}

namespace {
// The float the record keeps, without its last bits of noise.
double withoutNoise(double value) { return std::round(value * 10000.0) / 10000.0; }
} // namespace

double versionSpunDown(double value)
{
    // The margin of 0.0001 treats a value barely above the limit as being at it, so float noise
    // causes no extra step. A stored 1.3F, about 1.29999995, steps to 1.2 after rounding.
    return value > kLeastVersion + 1e-4 ? withoutNoise(value - 0.1) : value;
}

double versionSpunUp(double value)
{
    return value < kMostVersion - 1e-4 ? withoutNoise(value + 0.1) : value;
}

// With 2 decimals the limit is 0.005: a stored 1.254 shown as 1.25 differs by 0.004 and counts as
// unchanged, while 1.26 differs by 0.006 and counts as a change.
bool boxValueChanges(double shown, float stored, int32_t decimals)
{
    // Showing rounds by half a unit of the last place at most; a change is a whole unit.
    return std::abs(shown - static_cast<double>(stored)) > 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

double versionOnLeaving(double value) { return std::max(value, kLeastVersion); }

float shownAmperage(float amperage) { return amperage == 0.0F ? 1.0F : amperage; }

std::array<bool, kConnectionPoints + 1> connectionPointsShown(const rw::LINECODE& lineCode)
{
    std::array<bool, kConnectionPoints + 1> shown{};
    for (int32_t point = 1; point <= kConnectionPoints; ++point)
        shown[static_cast<size_t>(point)] = EXAMINEBIT(lineCode.Entries[point - 1], 1) != 0;
    return shown;
}

// Classes 27 and 60 with a nonzero style swap the descriptions of points 3 and 6; other points
// keep their own number.
int32_t connectionDescriptionNumber(int32_t symbolClass, int32_t style, int32_t point)
{
    if ((symbolClass == 27 || symbolClass == 60) && style != 0) {
        if (point == 3) return 6;
        if (point == 6) return 3;
    }
    return point;
}

std::array<QPoint, kConnectionPoints + 1> connectionPointPlaces(QPoint gridTopLeft, QSize gridSize,
                                                                int32_t gridInnerHeight, QSize panelSize,
                                                                int32_t pictureHeight)
{
    // For a grid at (100, 50) of 200 x 160 with inner height 156, a 30 x 20 panel and a picture 16
    // high, left is 67, right 303, bottom 188, middle 120 and top 46. Point 1 then lands at (67,
    // 188) and point 6 at (303, 120); index 0 stays an empty point.
    const int32_t left = gridTopLeft.x() - 3 - panelSize.width();
    const int32_t right = gridTopLeft.x() + gridSize.width() + 3;
    const int32_t bottom = gridTopLeft.y() + gridInnerHeight - 2 - pictureHeight;
    const int32_t middle = gridTopLeft.y() + gridSize.height() / 2 - panelSize.height() / 2;
    const int32_t top = gridTopLeft.y() - 4;
    return {QPoint(), QPoint(left, bottom), QPoint(left, top),   QPoint(right, bottom),
            QPoint(right, top), QPoint(left, middle), QPoint(right, middle)};
}

} // namespace relaywright
