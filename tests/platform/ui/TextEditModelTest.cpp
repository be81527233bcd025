#include <vrk07/platform/ui/TextEditModel.h>

#include <gtest/gtest.h>

namespace {

using vrk::ui::TextEditModel;
using Move = TextEditModel::Move;

TEST(TextEditModelTest, CaretMovesByCharacterAndWord)
{
    struct Case
    {
        const char* text;
        int anchor, caret;
        Move move;
        bool extend;
        int wantAnchor, wantCaret;
    };
    // "h\xC3\xA9llo" is 6 bytes: h, e-acute (2 bytes), l, l, o.
    const Case cases[] = {
        {"h\xC3\xA9llo", 1, 1, Move::CharRight, false, 3, 3}, // over a two-byte character
        {"h\xC3\xA9llo", 3, 3, Move::CharLeft, false, 1, 1},
        {"h\xC3\xA9llo", 1, 4, Move::CharLeft, false, 1, 1}, // a selection collapses
        {"h\xC3\xA9llo", 1, 4, Move::CharRight, false, 4, 4},
        {"h\xC3\xA9llo", 1, 4, Move::CharLeft, true, 1, 3}, // extending steps on
        {"one two  three", 0, 0, Move::WordRight, false, 4, 4},
        {"one two  three", 4, 4, Move::WordRight, false, 9, 9}, // past the blanks
        {"one two  three", 9, 9, Move::WordLeft, false, 4, 4},
        {"one two  three", 6, 6, Move::WordLeft, true, 6, 4}, // to this word's start
        {"a_b c", 0, 0, Move::WordRight, false, 4, 4},        // '_' is a word character
        {"abc", 1, 1, Move::End, true, 1, 3},
        {"abc", 2, 2, Move::Home, false, 0, 0},
        {"", 0, 0, Move::CharLeft, false, 0, 0},
        {"", 0, 0, Move::WordRight, true, 0, 0},
    };
    for (const Case& c : cases) {
        TextEditModel m;
        m.SetText(c.text);
        m.Select(c.anchor, c.caret);
        m.MoveCaret(c.move, c.extend);
        EXPECT_EQ(m.Anchor(), c.wantAnchor) << c.text << " move " << static_cast<int>(c.move);
        EXPECT_EQ(m.Caret(), c.wantCaret) << c.text << " move " << static_cast<int>(c.move);
    }
}

TEST(TextEditModelTest, PositionsSnapToCharacterBoundaries)
{
    TextEditModel m;
    m.SetText("a\xE2\x82\xAC"
              "b"); // a, euro sign (3 bytes), b
    m.Select(2, 3); // both inside the euro sign
    EXPECT_EQ(m.Anchor(), 1);
    EXPECT_EQ(m.Caret(), 1);
    m.Select(-5, 99);
    EXPECT_EQ(m.SelStart(), 0);
    EXPECT_EQ(m.SelEnd(), 5);
    // A malformed byte is a character of its own: Backspace removes it alone.
    m.SetText("x\xC3\xA9\xA9");
    m.Select(4, 4);
    EXPECT_TRUE(m.DeleteBack().changed);
    EXPECT_EQ(m.Text(), "x\xC3\xA9");
    EXPECT_TRUE(m.DeleteBack().changed);
    EXPECT_EQ(m.Text(), "x");
}

TEST(TextEditModelTest, TheLimitCutsInsertionsOnACharacterBoundary)
{
    TextEditModel m;
    m.SetLimit(4);
    m.SetText("ab");
    m.Select(2, 2);
    TextEditModel::Edit e = m.ReplaceSelection("\xC3\xA9\xC3\xA9"); // two 2-byte characters
    EXPECT_TRUE(e.changed);
    EXPECT_TRUE(e.truncated);
    EXPECT_EQ(m.Text(), "ab\xC3\xA9");
    e = m.ReplaceSelection("z"); // full: nothing fits, nothing changes
    EXPECT_FALSE(e.changed);
    EXPECT_TRUE(e.truncated);
    // Replacing a selection frees its room first.
    m.Select(0, 2);
    e = m.ReplaceSelection("xy");
    EXPECT_TRUE(e.changed);
    EXPECT_FALSE(e.truncated);
    EXPECT_EQ(m.Text(), "xy\xC3\xA9");
    m.SetLimit(0); // no limit
    EXPECT_EQ(m.Limit(), TextEditModel::kMaxLimit);
}

TEST(TextEditModelTest, UndoSwapsWithTheStateBeforeTheLastEdit)
{
    TextEditModel m;
    m.SetText("hello");
    EXPECT_FALSE(m.CanUndo());
    m.Select(0, 5);
    m.ReplaceSelection("bye");
    EXPECT_EQ(m.Caret(), 3);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "hello");
    EXPECT_EQ(m.SelStart(), 0);
    EXPECT_EQ(m.SelEnd(), 5);
    ASSERT_TRUE(m.Undo()); // and back again
    EXPECT_EQ(m.Text(), "bye");
    // An edit that changes nothing keeps the record; SetText drops it.
    m.Select(1, 1);
    EXPECT_FALSE(m.ReplaceSelection("").changed);
    EXPECT_TRUE(m.CanUndo());
    m.SetText("new");
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Undo());
}

} // namespace
