#pragma once
// The help page the build writes beside the program ("Relaywright Help.html",
// opened by Help > Index): the help topics from their readable sources, then
// every menu command of both menu sets, from the command table itself.

#include <string>
#include <vector>

namespace relaywright {

// A help topic: its title and its paragraphs (UTF-8).
struct HelpTopic {
    std::string title;
    std::vector<std::string> paragraphs;
};
// A topic source: the first line is the title, blank lines part paragraphs.
HelpTopic parseHelpTopic(const std::string& text);

// The whole page (UTF-8 HTML), every text escaped.
std::string helpPageHtml(const std::vector<HelpTopic>& topics);

} // namespace relaywright
