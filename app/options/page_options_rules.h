#pragma once
// The rules of the document page options dialog (frmNewProjectPageOptions),
// apart from its window: the paper table and FindPaperIndex, the texts the
// six size fields show, the twips a typed field gives, and the quarter turn
// of a landscape page between the record (always the page standing in
// portrait) and the fields (the page as it lies).

#include "app/editing/project_template.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

struct PaperRow {
    std::string name;
    float width = 0, height = 0; // inches, standing in portrait
};
using PaperTable = std::array<PaperRow, 8>;
inline constexpr int32_t kCustomPaper = 7;
// "Letter" .. "Credit Card ...", then "Custom..." at 0 x 0.
PaperTable defaultPaperTable();
// The first of rows 0..6 whose size, rounded to 2 decimals, is `width` x
// `height` rounded likewise (exchanged first for a landscape page); else
// kCustomPaper.
int32_t FindPaperIndex(const PaperTable& table, double width, double height, bool landscape);

// The six fields in their order: Width, Height, Left, Right, Top, Bottom.
enum PageFieldIndex : int { kWidthField, kHeightField, kLeftField, kRightField, kTopField, kBottomField };
using PageFields = std::array<int32_t, 6>; // twips
// The record's values (portrait) as the fields show them, and back.
PageFields fieldsOfPage(const PageFields& portrait, bool landscape);
PageFields pageOfFields(const PageFields& fields, bool landscape);
// The field that shows a record value.
int fieldOfPageValue(PageField value, bool landscape);

// The text a field shows for `twips`: inches or millimetres, the paper size
// to 2 decimals in inches and 1 in millimetres, a margin to 1 decimal.
std::string pageFieldText(int32_t twips, bool millimetres, bool paperSize);
// The twips a typed field gives; nullopt when it holds no number.
std::optional<int32_t> typedFieldTwips(const std::string& text, bool millimetres);
// A typed size in inches, rounded to 2 decimals (from millimetres first).
std::optional<float> typedInches(const std::string& text, bool millimetres);

// The display-mode list: index 0, 1, 2 for view mode 0, 2, 3 (-1: none), and back (0 for no selection).
int listIndexOfViewMode(int32_t viewMode);
int32_t viewModeOfListIndex(int index);

} // namespace relaywright
