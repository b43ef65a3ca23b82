/*
 * Turns help text and the command table into one HTML page. parseHelpTopics cuts the source text
 * into topics of plain paragraphs, and helpPageHtml writes those first, then walks the command
 * table once for each of the two menu sets. Submenus are nested by recursion on the parent id.
 * Topic text and captions are escaped as they are written, so parsed topics stay plain text.
 */
#include "app/commands/help_page.h"

#include "app/commands/command_table.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <sstream>

namespace relaywright {

namespace {

// Reads the input one character at a time, so the ampersands it writes itself are not escaped
// again. The bytes of multi-byte UTF-8 characters match none of the four cases and pass unchanged.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A menu caption as shown: "&" marks the access key, "&&" stands for "&".
std::string shownCaption(std::string_view caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the character after it: "Save && E&xit" gives "Save & Exit". An
        // "&" at the very end has nothing to mark and is kept. The marks must go before escaping,
        // which adds ampersands of its own.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return escaped(rw::codepage::toUtf8(shown));
}

bool listed(const CommandRow& row)
{
    return row.bar == CommandBar::MainMenu && !row.caption.empty() && !(row.initial & kBuiltOnOpen);
}

// Lists the rows whose parent is the given id, in table order, and calls itself for a popup. The
// recursion ends as long as no popup is its own ancestor. Depth only sets the indent: it grows by
// 2 a level, giving lists 0, 4, then 8 spaces.
void writeItems(std::ostringstream& html, int32_t parent, int depth)
{
    html << std::string(depth * 2, ' ') << "<ul>\n";
    for (const CommandRow& row : commandTable()) {
        if (!listed(row) || row.parent != parent) continue;
        html << std::string(depth * 2 + 2, ' ') << "<li>" << shownCaption(row.caption);
        if (row.ctrlKey != 0) html << " <kbd>Ctrl+" << row.ctrlKey << "</kbd>";
        if (row.kind == CommandKind::Popup) {
            html << "\n";
            writeItems(html, row.id, depth + 2);
            html << std::string(depth * 2 + 2, ' ');
        }
        html << "</li>\n";
    }
    html << std::string(depth * 2, ' ') << "</ul>\n";
}

// Starts from the rows with parent 0, the menus of the bar. The heading goes out unescaped, so it
// must be valid HTML text already.
void writeMenuSet(std::ostringstream& html, const char* heading, bool diagramSet)
{
    html << "<h2>" << heading << "</h2>\n";
    for (const CommandRow& row : commandTable()) {
        if (!listed(row) || row.parent != 0 || isDiagramSetMenu(row.id) != diagramSet) continue;
        html << "<h3>" << shownCaption(row.caption) << "</h3>\n";
        writeItems(html, row.id, 0);
    }
}

} // namespace

std::vector<HelpTopic> parseHelpTopics(const std::string& text)
{
    std::vector<HelpTopic> topics;
    std::istringstream lines(text);
    std::string line, paragraph;
    const auto endParagraph = [&] {
        // Text gathered before the first header has no topic to join and is dropped; the clear
        // below runs either way.
        if (!paragraph.empty() && !topics.empty()) topics.back().paragraphs.push_back(paragraph);
        paragraph.clear();
    };
    while (std::getline(lines, line)) {
        const std::string trimmed = rw::le::trim(line);
        if (trimmed.starts_with("==")) {
            endParagraph();
            // The title is what follows the first bar: "== 3 | Wires" gives "Wires". A header
            // without a bar starts a topic with an empty title.
            const size_t bar = trimmed.find('|');
            topics.push_back({rw::le::trim(bar == std::string::npos ? std::string() : trimmed.substr(bar + 1)), {}});
        } else if (trimmed.empty()) {
            endParagraph();
        } else if (trimmed.starts_with("- ")) {
            // Closing the paragraph before and after the item keeps it to one line; a plain line
            // that follows starts a new paragraph.
            endParagraph();
            paragraph = trimmed;
            endParagraph();
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + trimmed;
        }
    }
    // The last paragraph may end with the text instead of a blank line.
    endParagraph();
    return topics;
}

std::string helpPageHtml(const std::vector<HelpTopic>& topics)
{
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>The Relaywright Help</title>\n"
            "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;line-height:1.4}"
            "h1,h2,h3{color:#35a3de}kbd{font-size:90%;color:#555}</style>\n</head>\n<body>\n"
            "<h1>The Relaywright Help</h1>\n";
    for (const HelpTopic& topic : topics) {
        html << "<h2>" << escaped(topic.title) << "</h2>\n";
        bool inList = false;
        for (const std::string& paragraph : topic.paragraphs) {
            const bool item = paragraph.starts_with("- ");
            // The list tag is written only where items begin or stop, so a run of items shares one
            // list; a list still open at the topic's end is closed after the loop.
            if (item != inList) html << (item ? "<ul>\n" : "</ul>\n");
            inList = item;
            if (item) html << "<li>" << escaped(paragraph.substr(2)) << "</li>\n";
            else html << "<p>" << escaped(paragraph) << "</p>\n";
        }
        if (inList) html << "</ul>\n";
    }
    writeMenuSet(html, "The commands of the diagram view", true);
    writeMenuSet(html, "The commands of the document views", false);
    html << "</body>\n</html>\n";
    return html.str();
}

} // namespace relaywright
