// help_page_gen OUTPUT [TOPICS...]: writes the help page (app/commands/help_page.h)
// from the hand-written help pages of the files given, in their order.

#include "app/commands/help_page.h"
#include "shared/writer/file_replace.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

// Returns 2 when the output name is missing, 1 when a file can't be read or written, and 0 on
// success. The output is written after all sources are read, so an unreadable source leaves it
// untouched.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_page_gen OUTPUT [TOPICS...]\n");
        return 2;
    }
    std::vector<relaywright::HelpTopic> topics;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "help_page_gen: cannot read %s\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // The parsed topics belong to this loop alone, so their strings are moved instead of
        // copied.
        for (relaywright::HelpTopic& topic : relaywright::parseHelpTopics(text.str())) topics.push_back(std::move(topic));
    }
    // Without topic files the page still lists the menu commands.
    const std::string page = relaywright::helpPageHtml(topics);
    const auto* bytes = reinterpret_cast<const uint8_t*>(page.data());
    if (!rw::writeFileReplacing(argv[1], std::span<const uint8_t>(bytes, page.size()))) {
        std::fprintf(stderr, "help_page_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
