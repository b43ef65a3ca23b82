#pragma once
// The help page the build writes beside the program ("Relaywright Help.html",
// opened by Help > Index): the help topics from their readable sources, then
// every menu command of both menu sets, from the command table itself.

#include <string>
#include <vector>

namespace relaywright {

// A help topic: its title and its paragraphs (UTF-8); a paragraph starting
// with "- " is an item of a list.
struct HelpTopic {
    std::string title;
    std::vector<std::string> paragraphs;
};
// The hand-written active-help pages (data/help/topics.txt): a page starts
// with a header line "== <topic numbers> | <page name>" and its lines follow;
// a blank line parts paragraphs, a line starting with "- " is a list item.
// Lines before the first header (the file's own comment) are skipped.
std::vector<HelpTopic> parseHelpTopics(const std::string& text);

// The whole page (UTF-8 HTML), every text escaped.
std::string helpPageHtml(const std::vector<HelpTopic>& topics);

} // namespace relaywright
