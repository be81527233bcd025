// The text-editing model of a single line: the text, the selection (an anchor and a caret),
// caret moves by character and by word, edits under a length limit, and one level of undo.
// No window, no pixels: the edit control, the grid's in-place editor and the combo boxes'
// edit fields keep one each and draw it themselves.
//
// Positions are byte offsets into the UTF-8 text, always on character boundaries
// (vrk::core::Utf8Snap); every position given in is clamped to the text and snapped. The
// limit counts bytes.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

#include <string>
#include <string_view>

namespace vrk::ui {

class VRK07_API TextEditModel
{
public:
    enum class Move
    {
        CharLeft,  // one character back; without extending, a selection collapses to its start
        CharRight, // one character on; without extending, a selection collapses to its end
        WordLeft,  // to the start of this or the previous word
        WordRight, // past this word and the blanks after it
        Home,
        End,
    };

    // What an edit did. A refused edit (nothing changed) leaves the undo record alone.
    struct Edit
    {
        bool changed = false;
        bool truncated = false; // the insertion was cut to the limit
    };

    static constexpr UINT kMaxLimit = 0x7FFFFFFE;

    const std::string& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    // Replaces the text, puts the caret at the start and forgets the undo record.
    void SetText(std::string_view text);

    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string SelectedText() const;
    // Returns whether the selection changed.
    bool Select(int nAnchor, int nCaret);
    bool SelectAll() { return Select(0, Length()); }
    // The word (letters, digits, '_' and non-ASCII characters) around a position.
    bool SelectWordAt(int nPos);

    // Where a move would put the caret, and the move itself (bExtend keeps the anchor).
    int MoveTarget(Move move, bool bExtend) const;
    bool MoveCaret(Move move, bool bExtend);

    UINT Limit() const { return m_limit; }
    // 0 or anything above kMaxLimit means kMaxLimit. Text already longer stays.
    void SetLimit(UINT nLimit);
    // The part of insert that fits the limit when it replaces [nStart, nEnd), cut on a
    // character boundary; *pTruncated tells whether anything was cut.
    std::string Fit(int nStart, int nEnd, std::string_view insert, bool* pTruncated) const;

    // Replaces [nStart, nEnd) (either order) with what of insert fits; the caret ends after
    // the insertion. Records the undo state when the text changes.
    Edit Replace(int nStart, int nEnd, std::string_view insert);
    Edit ReplaceSelection(std::string_view insert) { return Replace(m_anchor, m_caret, insert); }
    // Backspace and Delete: the selection, or one character before or after the caret.
    Edit DeleteBack();
    Edit DeleteForward();

    bool CanUndo() const { return m_canUndo; }
    // Swaps the text and selection with those before the last edit (a second Undo redoes).
    bool Undo();
    void EmptyUndo();

    static bool IsWordChar(unsigned char c);

private:
    int Snap(int nPos) const;

    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    UINT m_limit = 30000;
    std::string m_undoText;
    int m_undoAnchor = 0;
    int m_undoCaret = 0;
    bool m_canUndo = false;
};

} // namespace vrk::ui
