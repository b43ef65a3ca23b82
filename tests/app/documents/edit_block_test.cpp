// The edit block guard, opening a step or joining the one before: a throw
// inside the block still closes it, so the text tells of its next change at
// once.

#include "app/documents/edit_block.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include <stdexcept>

namespace relaywright {
namespace {

TEST(EditBlock, AThrowClosesTheBlockAndChangesAreToldAgain)
{
    for (const EditBlock::Join join : {EditBlock::Join::NewStep, EditBlock::Join::PreviousStep}) {
        QTextDocument text;
        text.documentLayout(); // a text tells of changes once it has a layout
        QTextCursor cursor(&text);
        cursor.insertText(QStringLiteral("One"));
        int changes = 0;
        QObject::connect(&text, &QTextDocument::contentsChange, [&changes](int, int, int) { ++changes; });
        try {
            const EditBlock step(cursor, join);
            cursor.insertText(QStringLiteral(" two"));
            cursor.insertText(QStringLiteral(" three"));
            throw std::runtime_error("cannot go on");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(changes, 1) << "the block's changes told once, as it closed";
        cursor.insertText(QStringLiteral("."));
        EXPECT_EQ(changes, 2) << "the next change told at once";
        EXPECT_EQ(text.toPlainText(), QStringLiteral("One two three."));
    }
}

} // namespace
} // namespace relaywright
