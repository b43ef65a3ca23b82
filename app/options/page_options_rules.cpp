/*
 * Converts between the twips of a stored page and what the dialog shows and reads, without
 * touching a window. Values go out through fieldsOfPage and pageFieldText and come back through
 * typedFieldTwips and pageOfFields, so the two directions have to stay in step. FindPaperIndex and
 * typedInches both round to 2 decimals of an inch, which lets a typed size meet a table row. The
 * caller owns the paper table and passes it in.
 */
#include "app/options/page_options_rules.h"

#include "shared/vbmath.h"

#include <QString>

#include <cmath>

namespace relaywright {

namespace {

constexpr float kTwipsPerInch = 1440.0f;
constexpr float kMillimetresPerInch = 25.4f;

float roundToDecimals(float value, int decimals)
{
    return static_cast<float>(rw::roundDecimals(value, decimals));
}

std::optional<float> number(const std::string& text)
{
    bool ok = false;
    // toFloat reads the C locale, so the decimal sign is a point whatever the system's settings,
    // and trailing text makes it fail.
    const float value = QString::fromStdString(text).trimmed().toFloat(&ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}

// A number written without trailing zeros ("8.5", "11").
std::string plain(float value, int decimals)
{
    QString text = QString::number(static_cast<double>(value), 'f', decimals);
    // Without a point the zeros belong to the number: "10" must not become "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A small negative value can round to "-0.0", which the trimming leaves as "-0".
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text.toStdString();
}

} // namespace

PaperTable defaultPaperTable()
{
    return {{{"Letter", 8.5f, 11.0f},
             {"Legal", 8.5f, 14.0f},
             {"Comm. Env. #10", 4.122f, 9.5f},
             {"DL Env.", 4.331f, 8.661f},
             {"4x6in 101.6x152.4mm", 4.0f, 6.0f},
             {"5x7 127.0x177.8mm", 5.0f, 7.0f},
             {"Credit Card 2.13x3.39in 54x86mm", 2.126f, 3.386f},
             {"Custom...", 0.0f, 0.0f}}};
}

int32_t FindPaperIndex(const PaperTable& table, double width, double height, bool landscape)
{
    if (landscape) std::swap(width, height);
    const float w = roundToDecimals(static_cast<float>(width), 2), h = roundToDecimals(static_cast<float>(height), 2);
    // The custom row is not searched but is the fallback. Rounding both sides lets a typed 4.12
    // match the 4.122 of the table.
    for (int32_t row = 0; row < kCustomPaper; ++row)
        if (roundToDecimals(table[static_cast<size_t>(row)].width, 2) == w &&
            roundToDecimals(table[static_cast<size_t>(row)].height, 2) == h)
            return row;
    return kCustomPaper;
}

PageFields fieldsOfPage(const PageFields& p, bool landscape)
{
    if (!landscape) return p;
    // Turned a quarter clockwise: the left margin goes to the top, the top to the right ...
    return {p[kHeightField], p[kWidthField], p[kBottomField], p[kTopField], p[kLeftField], p[kRightField]};
}

PageFields pageOfFields(const PageFields& f, bool landscape)
{
    if (!landscape) return f;
    // Must stay the exact inverse of fieldsOfPage: the left margin, shown in the Top box, is read
    // back from there. Otherwise margins would change places whenever the page is turned.
    return {f[kHeightField], f[kWidthField], f[kTopField], f[kBottomField], f[kRightField], f[kLeftField]};
}

int fieldOfPageValue(PageField value, bool landscape)
{
    // Numbered marks are sent through fieldsOfPage itself, so the lookup follows its turn: Left is
    // mark 3, which a landscape page shows in field 4, Top.
    PageFields marks{1, 2, 3, 4, 5, 6};
    const PageFields shown = fieldsOfPage(marks, landscape);
    int mark = 0;
    switch (value) {
    case PageField::Width: mark = 1; break;
    case PageField::Height: mark = 2; break;
    case PageField::Left: mark = 3; break;
    case PageField::Right: mark = 4; break;
    case PageField::Top: mark = 5; break;
    case PageField::Bottom: mark = 6; break;
    case PageField::None: return kWidthField;
    }
    for (int field = 0; field < 6; ++field)
        if (shown[static_cast<size_t>(field)] == mark) return field;
    return kWidthField;
}

std::string pageFieldText(int32_t twips, bool millimetres, bool paperSize)
{
    const float inches = static_cast<float>(twips) / kTwipsPerInch;
    const int decimals = paperSize && !millimetres ? 2 : 1;
    return plain(roundToDecimals(millimetres ? inches * kMillimetresPerInch : inches, decimals), decimals);
}

std::optional<int32_t> typedFieldTwips(const std::string& text, bool millimetres)
{
    const std::optional<float> value = number(text);
    if (!value) return std::nullopt;
    // 210 millimetres become 8.27 inches and so 11909 twips, not the 11906 of an unrounded
    // conversion.
    const float inches = millimetres ? roundToDecimals(*value / kMillimetresPerInch, 2) : *value;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(inches) * kTwipsPerInch));
}

std::optional<float> typedInches(const std::string& text, bool millimetres)
{
    const std::optional<float> value = number(text);
    if (!value) return std::nullopt;
    return roundToDecimals(millimetres ? *value / kMillimetresPerInch : *value, 2);
}

int listIndexOfViewMode(int32_t viewMode)
{
    switch (viewMode) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    // Mode 1 and unknown modes leave the list without a selection, which viewModeOfListIndex turns
    // into 0.
    default: return -1;
    }
}

int32_t viewModeOfListIndex(int index)
{
    if (index == 1) return 2;
    if (index == 2) return 3;
    return 0;
}

} // namespace relaywright
