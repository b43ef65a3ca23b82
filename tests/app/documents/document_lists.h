/*
 * Builds a ten-paragraph sample text holding four lists, gives the ten lines expected of it, and
 * turns a document back into lines of that form for comparing. The expected lines are what the
 * reader yields for the sample, so a change to the sample, to the marks or to the blanks has to be
 * made in the expected lines too.
 */
#pragma once
// Lists in a QTextDocument for the file tests: `fillWithLists` makes them as
// the editor does (bullets with circles inside, numbers with "(a)" inside,
// the numbers running on past a plain paragraph); `listLines` shows each
// paragraph with its mark as the pane numbers it ("*", "o", "#" for bullets),
// two blanks a level deeper.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <string>
#include <vector>

namespace relaywright::document_test {

inline QTextListFormat listFormat(QTextListFormat::Style style, int indent, const QString& prefix = {},
                                  const QString& suffix = QStringLiteral("."))
{
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(indent);
    format.setNumberPrefix(prefix);
    format.setNumberSuffix(suffix);
    return format;
}

inline void fillWithLists(QTextDocument& text)
{
    text.clear();
    QTextCursor c(&text);
    c.insertText(QStringLiteral("Parts"));
    // The empty block format matters wherever it is passed: a bare `insertBlock()` copies the
    // current paragraph's format, list membership included.
    c.insertBlock(QTextBlockFormat());
    QTextList* bullets = c.createList(listFormat(QTextListFormat::ListDisc, 1));
    c.insertText(QStringLiteral("Contactor"));
    c.insertBlock();
    c.createList(listFormat(QTextListFormat::ListCircle, 2));
    c.insertText(QStringLiteral("coil"));
    c.insertBlock();
    c.insertText(QStringLiteral("contacts"));
    c.insertBlock();
    // The new paragraph has inherited the circle list from "contacts"; adding it to `bullets`
    // moves it back out a level.
    bullets->add(c.block());
    c.insertText(QStringLiteral("Relay"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Steps"));
    c.insertBlock();
    QTextList* numbers = c.createList(listFormat(QTextListFormat::ListDecimal, 1));
    c.insertText(QStringLiteral("Press start"));
    c.insertBlock();
    c.createList(listFormat(QTextListFormat::ListLowerAlpha, 2, QStringLiteral("("), QStringLiteral(")")));
    c.insertText(QStringLiteral("motor runs"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("between"));
    c.insertBlock();
    // "motor runs" went to a list of its own and "between" to none, so this is the second item of
    // `numbers` and reads "2.".
    numbers->add(c.block());
    c.insertText(QStringLiteral("Press stop"));
}

inline const std::vector<std::string>& filledListLines()
{
    static const std::vector<std::string> lines{"Parts",       "* Contactor",     "  o coil",
                                                "  o contacts", "* Relay",         "Steps",
                                                "1. Press start", "  (a) motor runs", "between",
                                                "2. Press stop"};
    return lines;
}

inline std::vector<std::string> listLines(const QTextDocument& text)
{
    std::vector<std::string> out;
    for (QTextBlock b = text.begin(); b.isValid(); b = b.next()) {
        std::string line = b.text().toStdString();
        if (const QTextList* list = b.textList()) {
            const QTextListFormat::Style style = list->format().style();
            // The three bullet styles get fixed marks; other styles take Qt's item text, which
            // already holds prefix and suffix, as in "(a)" or "1.".
            const std::string mark = style == QTextListFormat::ListDisc     ? "*"
                                     : style == QTextListFormat::ListCircle ? "o"
                                     : style == QTextListFormat::ListSquare ? "#"
                                                                            : list->itemText(b).toStdString();
            // Indents count from 1: level 1 gets 2 * 0 = 0 blanks, level 2 gets 2. An indent below
            // 1 would make the count negative before the cast.
            line = std::string(static_cast<size_t>(2 * (list->format().indent() - 1)), ' ') + mark + " " + line;
        }
        out.push_back(line);
    }
    return out;
}

} // namespace relaywright::document_test
