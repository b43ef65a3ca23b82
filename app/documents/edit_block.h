#pragma once
// One undo step over a run of changes to a text, closed on every way out of
// the scope, a throw included. A text holds back its change notices and its
// layout until its open edit blocks close: one left open would keep every
// later change, typing included, from being drawn or marking the project
// changed. Every edit block of the documents goes through this guard.

#include <QTextCursor>

namespace relaywright {

class EditBlock {
public:
    enum class Join { NewStep, PreviousStep };

    // Opens the block on `cursor`'s text; PreviousStep adds the changes to the
    // undo step before them. The guard keeps a cursor of its own on that text,
    // so the caller's may move or be assigned meanwhile.
    explicit EditBlock(const QTextCursor& cursor, Join join = Join::NewStep) : cursor_(cursor)
    {
        if (join == Join::PreviousStep) cursor_.joinPreviousEditBlock();
        else cursor_.beginEditBlock();
    }
    ~EditBlock() { cursor_.endEditBlock(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor cursor_;
};

} // namespace relaywright
