/*
 * Works out the print preview's geometry, zoom and page numbers as plain functions of their
 * arguments, with no window or stored state. The page area feeds the picture's rectangle, and the
 * picture's size feeds the zoom.
 */
#include "app/documents/document_preview_rules.h"

#include "app/settings/settings_ini.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace relaywright {

QSize previewPageArea(QSize inner, int32_t infoPanelWidth, int32_t buttonHeight)
{
    return {std::max(0, inner.width() - infoPanelWidth), std::max(0, inner.height() - buttonHeight - 480)};
}

// Fits the page to the height first and to the width only if that comes out too wide. A 12240 x
// 15840 page in a 12000 x 9000 area gets height 8700 and width 6722, at x 2639, y 100. Lying on
// its side in a 9000 x 9000 area it would be 11258 wide, so it becomes 8700 x 6722 at x 100, y
// 1139.
std::optional<QRect> previewPictureRect(QSize area, QSize page)
{
    if (page.width() <= 0 || page.height() <= 0) return std::nullopt;
    constexpr int32_t kRoom = 300, kInset = 100;
    int64_t height = area.height() - kRoom;
    // Multiplied in 64 bits, since the product of two lengths in twips can exceed 32 bits.
    int64_t width = static_cast<int64_t>(page.width()) * height / page.height();
    QRect picture;
    if (width > area.width() - kRoom) {
        width = area.width() - kRoom;
        height = static_cast<int64_t>(page.height()) * width / page.width();
        picture = QRect(kInset, static_cast<int>((area.height() - height) / 2), static_cast<int>(width), static_cast<int>(height));
    } else {
        picture = QRect(static_cast<int>((area.width() - width) / 2), kInset, static_cast<int>(width), static_cast<int>(height));
    }
    if (width < 1 || height < 1) return std::nullopt;
    return picture;
}

std::optional<int32_t> previewZoom(QSize picture, QSize page)
{
    if (page.width() <= 0 || page.height() <= 0) return std::nullopt;
    const auto vertical = static_cast<int32_t>(std::lround(picture.height() * 100.0 / page.height()));
    const auto horizontal = static_cast<int32_t>(std::lround(picture.width() * 100.0 / page.width()));
    if (vertical < horizontal) return vertical;
    if (horizontal < 10) return std::nullopt;
    return horizontal;
}

std::pair<int32_t, int32_t> previewPrintRange(bool all, int32_t from, int32_t to, int32_t pageCount)
{
    if (all) return {1, pageCount};
    return {std::min(from, to), std::max(from, to)};
}

// The inner max keeps the bounds in order: with a page count of 0 the result is 1, where
// std::clamp would otherwise get a lower bound above the upper.
int32_t heldPageField(int32_t value, int32_t pageCount) { return std::clamp(value, 1, std::max(1, pageCount)); }

std::string previewPageText(int32_t page, int32_t pageCount)
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

QSize printerPaperTwips(const PrinterProperties& properties)
{
    QPageSize::PageSizeId id = QPageSize::id(properties.paperSize);
    if (id == QPageSize::Custom) id = QPageSize::Letter;
    // From the size the paper is defined in (A4 in millimetres, Letter in inches), not rounded points.
    const QPageSize paper(id);
    // A4 is defined as 210 x 297 mm, which gives 11906 x 16838 twips; whole points (595 x 842)
    // would give 11900 x 16840.
    const QSizeF defined = paper.definitionSize();
    double perUnit = 20; // twips per point
    if (paper.definitionUnits() == QPageSize::Millimeter) perUnit = 1440 / 25.4;
    else if (paper.definitionUnits() == QPageSize::Inch) perUnit = 1440;
    const QSize twips(static_cast<int>(std::lround(defined.width() * perUnit)),
                      static_cast<int>(std::lround(defined.height() * perUnit)));
    return properties.orientation == 2 ? twips.transposed() : twips;
}

} // namespace relaywright
