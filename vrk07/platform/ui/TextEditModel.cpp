/*
 * Edits one line of UTF-8 text held as bytes, with positions as byte offsets. Typing and deletion
 * both end in Replace, which has Fit cut the insertion to the limit, keeps the old text and
 * selection for Undo and leaves a collapsed caret after the insertion. Caret moves and word
 * selection compute a target and hand it to Select, which snaps it and reports whether anything
 * moved. SetText stands outside this path: it applies no limit and drops the undo state.
 */
#include <vrk07/platform/ui/TextEditModel.h>

#include <vrk07/platform/core/Utf8.h>

#include <algorithm>
#include <cctype>

namespace vrk::ui {

using vrk::core::Utf8Next;
using vrk::core::Utf8Prev;
using vrk::core::Utf8Snap;

// Bytes from 0x80 up belong to multi-byte characters. Counting them as word bytes lets the scans
// go byte by byte without stopping inside a character.
bool TextEditModel::IsWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

int TextEditModel::Snap(int nPos) const
{
    if (nPos <= 0)
        return 0;
    return static_cast<int>(Utf8Snap(m_text, static_cast<size_t>(nPos)));
}

void TextEditModel::SetText(std::string_view text)
{
    m_text.assign(text);
    m_anchor = m_caret = 0;
    EmptyUndo();
}

std::string TextEditModel::SelectedText() const
{
    return m_text.substr(static_cast<size_t>(SelStart()),
                         static_cast<size_t>(SelEnd() - SelStart()));
}

bool TextEditModel::Select(int nAnchor, int nCaret)
{
    nAnchor = Snap(nAnchor);
    nCaret = Snap(nCaret);
    if (nAnchor == m_anchor && nCaret == m_caret)
        return false;
    m_anchor = nAnchor;
    m_caret = nCaret;
    return true;
}

bool TextEditModel::SelectWordAt(int nPos)
{
    int a = Snap(nPos), b = a;
    int len = Length();
    while (a > 0 && IsWordChar(static_cast<unsigned char>(m_text[static_cast<size_t>(a - 1)])))
        --a;
    while (b < len && IsWordChar(static_cast<unsigned char>(m_text[static_cast<size_t>(b)])))
        ++b;
    return Select(Snap(a), Snap(b));
}

int TextEditModel::MoveTarget(Move move, bool bExtend) const
{
    int len = Length();
    auto word = [&](int i) {
        return IsWordChar(static_cast<unsigned char>(m_text[static_cast<size_t>(i)]));
    };
    int t = m_caret;
    switch (move) {
    case Move::CharLeft:
        if (!bExtend && HasSelection())
            return SelStart();
        return static_cast<int>(Utf8Prev(m_text, static_cast<size_t>(m_caret)));
    case Move::CharRight:
        if (!bExtend && HasSelection())
            return SelEnd();
        return static_cast<int>(Utf8Next(m_text, static_cast<size_t>(m_caret)));
    case Move::WordLeft:
        // Blanks first, then the word: in "ab  cd" with the caret at 4, the first loop stops at 2
        // and the second at 0. WordRight runs the other way round, from 0 to 2 and then to 4.
        while (t > 0 && !word(t - 1))
            --t;
        while (t > 0 && word(t - 1))
            --t;
        return Snap(t);
    case Move::WordRight:
        while (t < len && word(t))
            ++t;
        while (t < len && !word(t))
            ++t;
        return Snap(t);
    case Move::Home:
        return 0;
    case Move::End:
        return len;
    }
    return t;
}

bool TextEditModel::MoveCaret(Move move, bool bExtend)
{
    int target = MoveTarget(move, bExtend);
    return Select(bExtend ? m_anchor : target, target);
}

void TextEditModel::SetLimit(UINT nLimit)
{
    m_limit = nLimit == 0 || nLimit > kMaxLimit ? kMaxLimit : nLimit;
}

std::string TextEditModel::Fit(int nStart, int nEnd, std::string_view insert,
                               bool* pTruncated) const
{
    int lo = Snap(std::min(nStart, nEnd)), hi = Snap(std::max(nStart, nEnd));
    size_t kept = m_text.size() - static_cast<size_t>(hi - lo);
    // Text may already be longer than the limit, and the unsigned subtraction would then wrap, so
    // room becomes 0. With limit 10, 8 bytes of text and 3 replaced, 5 are kept and 5 may come in.
    size_t room = m_limit > kept ? m_limit - kept : 0;
    bool cut = insert.size() > room;
    if (pTruncated)
        *pTruncated = cut;
    if (!cut)
        return std::string(insert);
    return std::string(insert.substr(0, vrk::core::Utf8Snap(insert, room)));
}

TextEditModel::Edit TextEditModel::Replace(int nStart, int nEnd, std::string_view insertIn)
{
    Edit result;
    int lo = Snap(std::min(nStart, nEnd)), hi = Snap(std::max(nStart, nEnd));
    std::string insert = Fit(lo, hi, insertIn, &result.truncated);
    if (insert.empty() && lo == hi)
        return result;
    std::string next =
        m_text.substr(0, static_cast<size_t>(lo)) + insert + m_text.substr(static_cast<size_t>(hi));
    // Replacing text with itself is no edit: the selection stays and the undo state survives,
    // though truncated may still be set.
    if (next == m_text)
        return result;
    m_undoText.swap(m_text);
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
    m_text.swap(next);
    m_anchor = m_caret = lo + static_cast<int>(insert.size());
    result.changed = true;
    return result;
}

TextEditModel::Edit TextEditModel::DeleteBack()
{
    if (HasSelection())
        return Replace(m_anchor, m_caret, {});
    if (m_caret == 0)
        return {};
    return Replace(static_cast<int>(Utf8Prev(m_text, static_cast<size_t>(m_caret))), m_caret, {});
}

TextEditModel::Edit TextEditModel::DeleteForward()
{
    if (HasSelection())
        return Replace(m_anchor, m_caret, {});
    if (m_caret >= Length())
        return {};
    return Replace(m_caret, static_cast<int>(Utf8Next(m_text, static_cast<size_t>(m_caret))), {});
}

bool TextEditModel::Undo()
{
    if (!m_canUndo)
        return false;
    // Swapping keeps the newer state as the next undo state, and m_canUndo stays true, so a second
    // call brings it back.
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    return true;
}

void TextEditModel::EmptyUndo()
{
    m_canUndo = false;
    m_undoText.clear();
    m_undoAnchor = m_undoCaret = 0;
}

} // namespace vrk::ui
