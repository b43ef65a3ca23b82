/*
 * Parses a small topic text, renders it as the help page and checks both the paragraphs and the
 * HTML.
 */
#include "app/commands/help_page.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(HelpPage, ListsEveryMenuOfBothSetsAndTheTopicsEscaped)
{
    // The comment line is dropped, wrapped lines join with one space, and blank lines end a
    // paragraph. Each "- " line stands alone, and so does the plain line after it.
    const std::vector<HelpTopic> topics = parseHelpTopics(
        "# the file's comment\n\n== 1 3-5 | Wires & <rungs>\nA rung joins\n  the rails.\n\n\n- One item\n- Two\n"
        "Second one.\n== 7 | Next\nIts text.\n");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].title, "Wires & <rungs>");
    EXPECT_EQ(topics[0].paragraphs,
              (std::vector<std::string>{"A rung joins the rails.", "- One item", "- Two", "Second one."}));
    EXPECT_EQ(topics[1].title, "Next");

    const std::string page = helpPageHtml(topics);
    // Neighbouring "- " paragraphs share one list, which closes before the next plain paragraph.
    EXPECT_NE(page.find("<h2>Wires &amp; &lt;rungs&gt;</h2>\n<p>A rung joins the rails.</p>\n"
                        "<ul>\n<li>One item</li>\n<li>Two</li>\n</ul>\n<p>Second one.</p>"),
              std::string::npos);
    for (const char* text : {"<h3>Help</h3>", "<li>Check For Updates...</li>", "<li>About The Relaywright...</li>",
                             "<h2>The commands of the document views</h2>", "Go To The Home Page..."})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    // Menu captions must lose their access-key ampersand.
    EXPECT_EQ(page.find("&Help"), std::string::npos);
    EXPECT_NE(page.find("<kbd>Ctrl+"), std::string::npos);
}

} // namespace
} // namespace relaywright
