/*
 * Builds the built-in label sheet and moves the template name between its fixed-size record field
 * and a string.
 */
#include "app/records/wire_label_page.h"

#include "shared/le_codec.h"

#include <cstdint>
#include <string_view>

namespace relaywright {

rw::WireLabelPage GetDefaultLabelPage()
{
    rw::WireLabelPage page{};
    setLabelTemplateName(page, "Generic Labels");
    page.PageWidth = 12240;
    page.PageHeight = 15840;
    // Six labels with five gaps span 6 × 1440 + 5 × 360 = 10440 twips, so they end at 11321, short
    // of the right margin at 11520.
    page.LeftMargin = 881;
    page.RightMargin = page.TopMargin = page.BottomMargin = 720;
    page.LabelWidth = 1440;
    page.LabelHeight = 720;
    page.ColumnSpace = page.RowSpace = 360;
    page.BottomTapeHeight = 720;
    return page;
}

std::string labelTemplateName(const rw::WireLabelPage& page)
{
    return rw::le::trim(std::string_view(page.TemplateName, sizeof page.TemplateName));
}

void setLabelTemplateName(rw::WireLabelPage& page, const std::string& name)
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(page.TemplateName), name, sizeof page.TemplateName);
}

} // namespace relaywright
