/*
 * Parses a help topic from plain text and checks that the page built from it holds the topic, the
 * menus and the shortcuts as escaped HTML.
 */
#include "app/help/help_page.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(HelpPage, ListsEveryMenuOfBothSetsAndTheTopicsEscaped)
{
    // The first line becomes the trimmed title; an indented line joins the one before it with one
    // space, and a run of blank lines ends a paragraph once.
    const HelpTopic topic = parseHelpTopic(" Wires & <rungs>\nA rung joins\n  the rails.\n\n\nSecond one.\n");
    EXPECT_EQ(topic.title, "Wires & <rungs>");
    EXPECT_EQ(topic.paragraphs, (std::vector<std::string>{"A rung joins the rails.", "Second one."}));

    const std::string page = helpPageHtml({topic});
    EXPECT_NE(page.find("<h2>Wires &amp; &lt;rungs&gt;</h2>\n<p>A rung joins the rails.</p>"), std::string::npos);
    for (const char* text : {"<h3>Help</h3>", "<li>Check For Updates...</li>", "<li>About The Relaywright...</li>",
                             "<h2>The commands of the document views</h2>", "Go To The Home Page..."})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    EXPECT_EQ(page.find("&Help"), std::string::npos);
    EXPECT_NE(page.find("<kbd>Ctrl+"), std::string::npos);
}

} // namespace
} // namespace relaywright
