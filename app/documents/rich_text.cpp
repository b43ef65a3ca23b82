#include "app/documents/rich_text.h"

namespace relaywright::richtext {
namespace {

void appendParagraph(std::string& out, const Paragraph& paragraph)
{
    for (const Run& run : paragraph.runs) out += run.text;
}

} // namespace

std::string plainText(const Document& document)
{
    std::string out;
    for (const Block& block : document.blocks) {
        if (!block.isTable) {
            appendParagraph(out, block.paragraph);
            out += '\n';
            continue;
        }
        for (const auto& row : block.table.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                if (c > 0) out += '\t';
                for (size_t p = 0; p < row[c].size(); ++p) {
                    if (p > 0) out += ' ';
                    appendParagraph(out, row[c][p]);
                }
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace relaywright::richtext
