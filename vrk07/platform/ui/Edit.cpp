/*
 * Implements the single-line edit control. Most public members only send the matching edit message
 * to the window, and DefWindowProc does the work on the per-window Editing state that S() returns.
 * Edits by key, paste, cut or EM_REPLACESEL meet in ReplaceRange, which changes the text model,
 * copies the text to the window with SyncText, scrolls to the caret, then sends EN_UPDATE and
 * EN_CHANGE to the parent. Painting and mouse hits share one cache of character positions that
 * Measure fills on demand, so whatever changes the text, font or password mark must clear its
 * measured flag. Text positions are byte offsets into UTF-8 text, and a notification may destroy
 * the window, hence the Alive checks after sending one.
 */
#include <vrk07/platform/ui/Edit.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/core/Utf8.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/gdi/WindowHooks.h>
#include <vrk07/platform/ui/Clipboard.h>
#include <vrk07/platform/ui/TextEditModel.h>
#include <vrk07/platform/ui/detail/ControlKit.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <cstring>

using vrk::ui::WindowManager;
using vrk::ui::WindowRecord;

IMPLEMENT_DYNCREATE(CEdit, CWnd)

namespace {

constexpr int kMargin = 1; // pixels between the client edge and the text

WindowManager& WM()
{
    return WindowManager::Get();
}

using Move = vrk::ui::TextEditModel::Move;

// The control's font selected into a context for measuring and drawing (the stock GUI font when
// the control has none).
vrk::gdi::SelectedObject UseFont(CDC& dc, HFONT font)
{
    return font ? vrk::gdi::SelectedObject(dc, font)
                : vrk::gdi::SelectedObject::Stock(dc, DEFAULT_GUI_FONT);
}

} // namespace

// What the control knows while it has a window: the text model, the scroll position, the
// measured character edges. It belongs to the window (made on its first message, dropped with
// it), so a CEdit without a window (every closed in-place editor of a grid) carries none of it.
struct CEdit::Editing : vrk::ui::detail::ControlState
{
    vrk::ui::TextEditModel model;
    // Pixels of text hidden beyond the left edge, never negative; ScrollCaret sets it and
    // FormatLeft subtracts it.
    int scrollX = 0;
    // Set by edits and undo, cleared by WM_SETTEXT, and set either way by EM_SETMODIFY.
    BOOL modified = FALSE;
    // The mark drawn in place of each character; 0 shows the plain text.
    TCHAR password = 0;
    bool focused = false;
    // True from a button press until release, loss of capture or loss of focus; only then do mouse
    // moves extend the selection.
    bool dragging = false;
    // Pixel offsets of every character boundary of the shown text, made when needed.
    std::vector<int> boundaries; // byte offsets
    // Runs parallel to boundaries: widths[i] is the x of the byte offset boundaries[i].
    std::vector<int> widths;     // pixels from the text start
    bool measured = false;
    // A starting value; Measure replaces it with the font's height, at least 1.
    int lineHeight = 16;
};

CEdit::CEdit() = default;

CEdit::~CEdit() = default;

// The state belongs to the window and not to this object, so a const member such as Measure can
// still fill the caches through the reference.
CEdit::Editing& CEdit::S() const
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        return vrk::ui::detail::State<Editing>(m_hWnd);
    // Asked after the window went (a notification destroyed it): a blank that nothing keeps.
    static Editing none;
    // Reset on each call, so nothing written through an earlier reference shows up in a later
    // answer.
    none = Editing();
    return none;
}

const std::string& CEdit::Text() const
{
    return S().model.Text();
}

int CEdit::GetCaretIndex() const
{
    // Looks the state up without going through S(), and answers 0 when the window or its state is
    // absent.
    const Editing* e = m_hWnd ? vrk::ui::detail::FindState<Editing>(m_hWnd) : nullptr;
    return e ? e->model.Caret() : 0;
}

int CEdit::GetScrollOffset() const
{
    const Editing* e = m_hWnd ? vrk::ui::detail::FindState<Editing>(m_hWnd) : nullptr;
    return e ? e->scrollX : 0;
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window's last message: what it knew goes with it.
    if (message == WM_NCDESTROY)
        vrk::ui::detail::DropState(m_hWnd);
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, "EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "EDIT");
}

BOOL CEdit::PreTranslateMessage(MSG* pMsg)
{
    // Keys go on to the control itself.
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------
// members over the edit messages

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0));
}
int CEdit::GetLineCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0));
}
BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0));
}
void CEdit::SetModify(BOOL bModified)
{
    ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0);
}

void CEdit::GetRect(LPRECT lpRect) const
{
    ::SendMessage(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

DWORD CEdit::GetSel() const
{
    // Start in the low word, end in the high word. Offsets above 65535 do not fit and give -1 as a
    // DWORD; the overload with two ints has no such limit.
    return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // Zeroed first, so both results are 0 if the message goes unanswered.
    DWORD s = 0, e = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    nStartChar = static_cast<int>(s);
    nEndChar = static_cast<int>(e);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // EM_GETLINE takes the buffer's capacity from its first WORD, so the buffer must hold at least
    // those two bytes. The copied text has no terminator; the caller must use the returned length.
    if (!lpszBuffer || nMaxLength < 2)
        return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
    return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(nIndex),
                                          reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CEdit::LimitText(int nChars)
{
    ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}
void CEdit::SetLimitText(UINT nMax)
{
    ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0);
}
UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}
int CEdit::LineIndex(int nLine) const
{
    return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(nLine), 0));
}
int CEdit::LineLength(int nLine) const
{
    return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine), 0));
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // Going through short keeps the sign, so a high word of 0xFFFF becomes -1. A low word of 0
    // with that high word therefore selects the whole text.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)),
           bNoScroll);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar),
                  static_cast<LPARAM>(nEndChar));
    // EM_SETSEL alone does not scroll, so the caret is brought into view by a second message
    // unless the caller declines.
    if (!bNoScroll)
        ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
}
void CEdit::SetPasswordChar(TCHAR ch)
{
    ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch), 0);
}
TCHAR CEdit::GetPasswordChar() const
{
    return static_cast<TCHAR>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0));
}
BOOL CEdit::Undo()
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0));
}
void CEdit::EmptyUndoBuffer()
{
    ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}
void CEdit::Clear()
{
    ::SendMessage(m_hWnd, WM_CLEAR, 0, 0);
}
void CEdit::Copy()
{
    ::SendMessage(m_hWnd, WM_COPY, 0, 0);
}
void CEdit::Cut()
{
    ::SendMessage(m_hWnd, WM_CUT, 0, 0);
}
void CEdit::Paste()
{
    ::SendMessage(m_hWnd, WM_PASTE, 0, 0);
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    LRESULT r = ::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0);
    // The words are sign-extended because a character scrolled off to the left has a negative x.
    return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}

int CEdit::CharFromPos(CPoint pt) const
{
    LRESULT r = ::SendMessage(m_hWnd, EM_CHARFROMPOS, 0,
                              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    // The low word is the byte offset of the nearest character boundary; the high word, the line,
    // is always 0 here.
    return static_cast<int>(LOWORD(r));
}

// ---------------------------------------------------------------------------------------------
// internals

void CEdit::SyncText()
{
    // The window's text is the model's, so WM_GETTEXT and the window functions see it.
    WM().StoreText(m_hWnd, S().model.Text());
    // The cached offsets and widths describe the previous text.
    S().measured = false;
}

bool CEdit::Alive(HWND hWnd) const
{
    // The handle is passed in because callers save it before a notification, after which m_hWnd
    // may no longer hold it.
    return hWnd && CWnd::FromHandle(hWnd) == this;
}

void CEdit::Notify(UINT nCode)
{
    // A window that is being destroyed, has no record or has no parent to tell sends nothing.
    // Otherwise SendMessage returns only after the parent's handler has run, and that handler may
    // change the text or destroy this window, so callers test Alive before they go on.
    const WindowRecord* r = WM().View(m_hWnd);
    if (r && r->destroying)
        r = nullptr;
    if (!r || r->IsTopLevel())
        return;
    ::SendMessage(r->parent, WM_COMMAND, MAKEWPARAM(r->id, nCode),
                  reinterpret_cast<LPARAM>(m_hWnd));
}

// For a password the result is counted in characters, not bytes: "aé" is 3 bytes of text but gives
// 2 marks. Offsets into the text must be converted before they index this string, as shownOffset
// in Paint does.
std::string CEdit::Shown() const
{
    const std::string& t = Text();
    if (!S().password)
        return t;
    // One password character per character of the text, at the same byte offsets would not
    // line up; the shown string keeps the boundaries by repeating the mark per byte of each
    // character's first byte only.
    return std::string(vrk::core::Utf8Count(t), S().password);
}

void CEdit::Measure() const
{
    if (S().measured)
        return;
    S().boundaries.clear();
    S().widths.clear();
    const std::string& t = Text();
    // A screen context lets positions be worked out outside WM_PAINT, for instance for a mouse
    // click or a caret move.
    HDC hdc = vrk::gdi::CreateScreenDC();
    CDC dc;
    dc.Attach(hdc);
    {
        // Scoped so that the selected font object is gone before the context is detached and
        // deleted. Without a window record the stock font is used.
        const auto font = UseFont(dc, WM().View(m_hWnd) ? WM().View(m_hWnd)->font : nullptr);
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm))
            S().lineHeight = std::max<int>(1, tm.tmHeight);
        // Characters measured one by one: widths then grow in linear time.
        int x = 0;
        // Offset 0 is always entered, so even an empty text has one boundary and the lookups below
        // never meet empty vectors.
        S().boundaries.push_back(0);
        S().widths.push_back(0);
        for (int i = 0; i < static_cast<int>(t.size());) {
            // Steps by whole characters, so no boundary falls inside a multi-byte one. For "aé"
            // with both characters 6 pixels wide, boundaries become 0, 1, 3 and widths 0, 6, 12.
            int next = static_cast<int>(vrk::core::Utf8Next(t, static_cast<size_t>(i)));
            if (S().password) {
                char c = S().password;
                x += dc.GetTextExtent(&c, 1).cx;
            } else {
                x += dc.GetTextExtent(t.data() + i, next - i).cx;
            }
            S().boundaries.push_back(next);
            S().widths.push_back(x);
            i = next;
        }
    }
    dc.Detach();
    vrk::gdi::DeleteScreenDC(hdc);
    S().measured = true;
}

int CEdit::Width(int nOffset) const
{
    Measure();
    // An offset inside a character counts as the next boundary: with boundaries 0, 1, 3, offset 2
    // gives the width at 3. An offset past the end gives the full width.
    auto it = std::lower_bound(S().boundaries.begin(), S().boundaries.end(), nOffset);
    if (it == S().boundaries.end())
        return S().widths.back();
    return S().widths[static_cast<size_t>(it - S().boundaries.begin())];
}

int CEdit::NearestBoundary(int x) const
{
    Measure();
    // x is measured from the text start.
    size_t best = 0;
    // Widths do not decrease, so the search can stop at the first one beyond x. With widths 0, 6,
    // 12, x = 8 picks 6; at x = 9 both are 3 away and the strict comparison keeps the left one. A
    // negative x gives offset 0, and an x past the end gives the last boundary.
    for (size_t i = 1; i < S().widths.size(); ++i) {
        if (std::abs(S().widths[i] - x) < std::abs(S().widths[best] - x))
            best = i;
        if (S().widths[i] > x)
            break;
    }
    return S().boundaries[best];
}

int CEdit::VisibleWidth() const
{
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // A margin on both sides: a client area 100 pixels wide shows 98 pixels of text.
    return std::max(0, rc.Width() - 2 * kMargin);
}

int CEdit::FormatLeft() const
{
    // Centred and right-aligned text moves only while it fits.
    DWORD style = GetStyle();
    int total = Width(static_cast<int>(Text().size()));
    int vis = VisibleWidth();
    // With 98 visible pixels and 40 of text, centring starts at 1 + 58 / 2 = 30 and right
    // alignment at 1 + 58 = 59. Text that fills or exceeds the width is placed by scrollX whatever
    // its alignment, and the result may be negative.
    if (total < vis) {
        if (style & ES_CENTER)
            return kMargin + (vis - total) / 2;
        if (style & ES_RIGHT)
            return kMargin + vis - total;
    }
    return kMargin - S().scrollX;
}

void CEdit::SetSelRaw(int nAnchor, int nCaret)
{
    // Changes the selection without scrolling; the repaint also moves the caret, which Paint draws
    // itself.
    if (S().model.Select(nAnchor, nCaret))
        Invalidate(FALSE);
}

void CEdit::ScrollCaret()
{
    // Without ES_AUTOHSCROLL the text stays at its start, and ReplaceRange refuses user edits that
    // would not fit.
    if (!(GetStyle() & ES_AUTOHSCROLL)) {
        S().scrollX = 0;
        return;
    }
    int vis = VisibleWidth();
    int x = Width(S().model.Caret());
    int total = Width(static_cast<int>(Text().size()));
    int old = S().scrollX;
    // Leaves a third of the width between the caret and the edge it crossed, so typing on does not
    // scroll at each character. With 98 visible pixels and no scroll, a caret at 150 gives 150 -
    // 98 + 32 = 84; moving back to 50 then gives 50 - 32 = 18.
    if (x < S().scrollX)
        S().scrollX = std::max(0, x - vis / 3);
    else if (x > S().scrollX + vis)
        S().scrollX = x - vis + vis / 3;
    // Do not leave blank room on the right while text is hidden on the left.
    if (total - S().scrollX < vis)
        S().scrollX = std::max(0, total - vis);
    S().scrollX = std::clamp(S().scrollX, 0, std::max(0, total));
    if (old != S().scrollX)
        Invalidate(FALSE);
}

void CEdit::MoveCaret(int nCaret, bool bExtend)
{
    // Extending keeps the anchor where it is; otherwise anchor and caret coincide and the
    // selection is empty.
    SetSelRaw(bExtend ? S().model.Anchor() : nCaret, nCaret);
    ScrollCaret();
}

// Replaces [nStart, nEnd) with insert. User edits respect the limit, read-only and (without
// ES_AUTOHSCROLL) the width of the control; they tell the parent.
bool CEdit::ReplaceRange(int nStart, int nEnd, const std::string& insertIn, bool bUser)
{
    // Kept for the Alive tests after each notification.
    HWND h = m_hWnd;
    DWORD style = GetStyle();
    if (bUser && (style & ES_READONLY)) {
        ::MessageBeep(0);
        return false;
    }
    std::string insert = insertIn;
    if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
        // Only ASCII bytes are mapped. The bytes of a multi-byte UTF-8 character are all 0x80 or
        // above and pass unchanged.
        for (char& c : insert)
            if (static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>((style & ES_UPPERCASE)
                                          ? std::toupper(static_cast<unsigned char>(c))
                                          : std::tolower(static_cast<unsigned char>(c)));
    }
    bool truncated = false;
    // Shortens the insert to what the model's limit leaves room for; this holds for program edits
    // too, not just the user's.
    insert = S().model.Fit(nStart, nEnd, insert, &truncated);
    if (truncated) {
        Notify(EN_MAXTEXT);
        if (!Alive(h))
            return false;
        // Nothing left to insert and no range to remove. With a range given, the edit goes on and
        // still replaces it.
        if (insert.empty() && nStart == nEnd)
            return false;
    }
    if (bUser && !(style & ES_AUTOHSCROLL)) {
        // A control that does not scroll takes no more text than it can show.
        vrk::ui::TextEditModel trial = S().model;
        // Only edits that lengthen the text are tested, so deleting works even when the present
        // text is already too wide.
        if (trial.Replace(nStart, nEnd, insert).changed && trial.Length() > S().model.Length()) {
            vrk::ui::TextEditModel saved = S().model;
            // Width measures the control's own model, so the trial is swapped in, measured and
            // swapped out again. The measured flag is cleared both times, or positions of the
            // trial text would survive a refusal. With 98 visible pixels, a result of 101 is
            // refused with a beep.
            S().model = trial;
            S().measured = false;
            bool fits = Width(S().model.Length()) <= VisibleWidth();
            S().model = saved;
            S().measured = false;
            if (!fits) {
                ::MessageBeep(0);
                return false;
            }
        }
    }
    // An edit that changes nothing leaves the modified flag alone and sends no notifications.
    if (!S().model.Replace(nStart, nEnd, insert).changed)
        return false;
    // Must come before any message is sent: DefWindowProc reloads the model whenever it differs
    // from the window's stored text, which would throw this edit away.
    SyncText();
    S().modified = TRUE;
    ScrollCaret();
    Invalidate(FALSE);
    Notify(EN_UPDATE);
    // The text has changed even if the EN_UPDATE handler destroyed the window, so the answer is
    // still true.
    if (!Alive(h))
        return true;
    Notify(EN_CHANGE);
    return true;
}

void CEdit::DeleteSelection()
{
    // Counts as a user edit, so a read-only control beeps and keeps its text.
    if (S().model.HasSelection())
        ReplaceRange(S().model.SelStart(), S().model.SelEnd(), std::string(), true);
}

// ---------------------------------------------------------------------------------------------
// painting

void CEdit::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    HWND h = m_hWnd;
    {
        // The inner scope makes the selected font object end before EndPaint gives the context
        // back.
        CDC& dc = *pDC;
        CRect rc;
        GetClientRect(&rc);
        DWORD style = GetStyle();
        bool enabled = IsWindowEnabled() != FALSE;
        // The parent gives the colours; a read-only or disabled edit asks as a static.
        HBRUSH bk = vrk::ui::detail::ControlColors(
            h, dc, enabled && !(style & ES_READONLY) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        // Taken after the parent has had its say and before run() changes the context's colour for
        // selected text.
        const COLORREF textColor = dc.GetTextColor();
        ::FillRect(dc.GetSafeHdc(), &rc, bk);
        const auto font = UseFont(dc, WM().View(h) ? WM().View(h)->font : nullptr);
        // Also brings lineHeight up to date, which the selection and caret rectangles use.
        Measure();
        std::string shown = Shown();
        const std::string& t = Text();
        int left = FormatLeft();
        int top = kMargin;
        int s0 = S().model.SelStart(), s1 = S().model.SelEnd();
        // An unfocused control hides its selection unless ES_NOHIDESEL is set.
        bool showSel = s0 != s1 && (S().focused || (style & ES_NOHIDESEL));
        // The shown string's byte offset of a text offset (differs only for passwords).
        auto shownOffset = [&](int n) {
            if (!S().password)
                return n;
            return static_cast<int>(vrk::core::Utf8Count(std::string_view(t).substr(
                0, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(t.size()))))));
        };
        dc.SetBkMode(TRANSPARENT);
        // Draws the text bytes [from, to) in one colour. Positions come from text offsets through
        // Width, the characters from shown offsets; for the password text "aé", the range 1 to 3
        // draws the mark at index 1.
        auto run = [&](int from, int to, bool selected) {
            if (from >= to)
                return;
            int x = left + Width(from);
            int a = shownOffset(from), b = shownOffset(to);
            if (selected) {
                CRect sel(x, top, left + Width(to), top + S().lineHeight);
                dc.FillSolidRect(&sel, ::GetSysColor(COLOR_HIGHLIGHT));
                dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                dc.SetTextColor(enabled ? textColor : ::GetSysColor(COLOR_GRAYTEXT));
            }
            dc.TextOut(x, top, shown.data() + a, b - a);
        };
        int len = static_cast<int>(t.size());
        // A selection splits the text in three: "hello" with 1 to 3 selected is drawn as "h", "el"
        // and "lo". Empty pieces are skipped by run().
        if (showSel) {
            run(0, s0, false);
            run(s0, s1, true);
            run(s1, len, false);
        } else {
            run(0, len, false);
        }
        // The caret is a filled bar one pixel wide painted with the text, so moving it needs a
        // repaint.
        if (S().focused && enabled) {
            int x = left + Width(S().model.Caret());
            CRect caret(x, top, x + 1, top + S().lineHeight);
            dc.FillSolidRect(&caret, ::GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    EndPaint(&ps);
}

// ---------------------------------------------------------------------------------------------
// the control's window procedure

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WindowProc has already dropped the state, so nothing below may ask S() for it again.
    if (message == WM_NCDESTROY)
        return CWnd::DefWindowProc(message, wParam, lParam);
    HWND h = m_hWnd;
    // An object that took over a window made by another (SubclassDlgItem) starts from the
    // window's text.
    if (const WindowRecord* r = WM().View(h); r && r->created && r->text != S().model.Text()) {
        S().model.SetText(r->text);
        S().measured = false;
    }
    const std::string& t = Text();
    int len = static_cast<int>(t.size());
    // GetKeyState sets the top bit of its short result while the key is down, which makes it
    // negative.
    bool shift = ::GetKeyState(VK_SHIFT) < 0;
    bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (message) {
    case WM_CREATE:
        if (GetStyle() & ES_PASSWORD)
            S().password = '*';
        if (const WindowRecord* r = WM().View(h))
            S().model.SetText(r->text);
        S().measured = false;
        return 0;
    // A null pointer sets an empty text. The modified flag is cleared since the program made the
    // change, yet the parent still hears EN_UPDATE and EN_CHANGE, so a handler that sets the text
    // again re-enters this code.
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        S().model.SetText(s ? s : "");
        SyncText();
        S().scrollX = 0;
        S().modified = FALSE;
        Invalidate(FALSE);
        Notify(EN_UPDATE);
        if (Alive(h))
            Notify(EN_CHANGE);
        return TRUE;
    }
    case WM_SETFONT:
        S().measured = false;
        // Measure reads the font from the window record, so the base class handles the message
        // before ScrollCaret measures anew.
        CWnd::DefWindowProc(message, wParam, lParam);
        if (Alive(h))
            ScrollCaret();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills the whole client area
    case WM_SETFOCUS:
        // The caret and, without ES_NOHIDESEL, the selection depend on this flag, hence the
        // repaint here and when focus is lost.
        S().focused = true;
        Invalidate(FALSE);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        S().focused = false;
        S().dragging = false;
        Invalidate(FALSE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Invalidate(FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog for characters and arrow keys but not for Tab, which stays with dialog
        // navigation.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        if (!S().focused) {
            ::SetFocus(h);
            // Taking the focus notifies the parent, whose handler may have destroyed the window.
            if (!Alive(h))
                return 0;
        }
        // Turns the client x into a distance from the text start. Scrolled by 84, a click at 10
        // gives 10 - (1 - 84) = 93.
        int x = GET_X_LPARAM(lParam) - FormatLeft();
        int pos = NearestBoundary(x);
        MoveCaret(pos, (wParam & MK_SHIFT) != 0);
        // Capture keeps mouse moves coming while the pointer is outside the control, so a drag can
        // select beyond its edges.
        S().dragging = true;
        ::SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (S().dragging && (wParam & MK_LBUTTON)) {
            int x = GET_X_LPARAM(lParam) - FormatLeft();
            MoveCaret(NearestBoundary(x), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (S().dragging) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure.
            S().dragging = false;
            if (::GetCapture() == h)
                ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        S().dragging = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The word under the pointer.
        int x = GET_X_LPARAM(lParam) - FormatLeft();
        if (S().model.SelectWordAt(NearestBoundary(x)))
            Invalidate(FALSE);
        ScrollCaret();
        return 0;
    }
    case WM_KEYDOWN: {
        switch (wParam) {
        case VK_LEFT:
            MoveCaret(S().model.MoveTarget(ctrl ? Move::WordLeft : Move::CharLeft, shift), shift);
            return 0;
        case VK_RIGHT:
            MoveCaret(S().model.MoveTarget(ctrl ? Move::WordRight : Move::CharRight, shift), shift);
            return 0;
        case VK_HOME:
            MoveCaret(0, shift);
            return 0;
        case VK_END:
            MoveCaret(len, shift);
            return 0;
        case VK_DELETE:
            // Shift+Delete cuts; otherwise the selection goes, or else the character after the
            // caret. At the end of the text nothing happens.
            if (shift) {
                ::SendMessage(h, WM_CUT, 0, 0);
            } else if (S().model.HasSelection()) {
                DeleteSelection();
            } else if (S().model.Caret() < len) {
                ReplaceRange(S().model.Caret(), S().model.MoveTarget(Move::CharRight, true),
                             std::string(), true);
            }
            return 0;
        case VK_INSERT:
            if (shift)
                ::SendMessage(h, WM_PASTE, 0, 0);
            else if (ctrl)
                ::SendMessage(h, WM_COPY, 0, 0);
            return 0;
        default:
            return 0;
        }
    }
    case WM_CHAR: {
        UINT ch = static_cast<UINT>(wParam);
        switch (ch) {
        case 0x08: // backspace
            if (S().model.HasSelection())
                DeleteSelection();
            else if (S().model.Caret() > 0)
                ReplaceRange(S().model.MoveTarget(Move::CharLeft, true), S().model.Caret(),
                             std::string(), true);
            return 0;
        // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22
        // (0x16), X is 24 (0x18) and Z is 26 (0x1A).
        case 0x03:
            ::SendMessage(h, WM_COPY, 0, 0);
            return 0;
        case 0x16:
            ::SendMessage(h, WM_PASTE, 0, 0);
            return 0;
        case 0x18:
            ::SendMessage(h, WM_CUT, 0, 0);
            return 0;
        case 0x1A:
            ::SendMessage(h, EM_UNDO, 0, 0);
            return 0;
        default:
            break;
        }
        if (ch < 0x20 || ch == 0x7F)
            return 0; // Enter, Tab, Escape and other controls do nothing in a single line
        if ((GetStyle() & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
            ::MessageBeep(0);
            return 0;
        }
        // One typed character may become several bytes: 0xE9 is encoded as the two bytes C3 A9,
        // and offsets after it move by two.
        std::string s = vrk::core::Utf8Encode(ch);
        if (!s.empty())
            ReplaceRange(S().model.Anchor(), S().model.Caret(), s, true);
        return 0;
    }
    case EM_GETSEL: {
        int s0 = S().model.SelStart(), s1 = S().model.SelEnd();
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s0);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s1);
        // The pointers above have already received the full values; only the packed result cannot
        // hold them.
        if (s0 > 0xFFFF || s1 > 0xFFFF)
            return -1;
        return MAKELRESULT(s0, s1);
    }
    case EM_SETSEL: {
        int s = static_cast<int>(static_cast<INT_PTR>(wParam));
        int e = static_cast<int>(lParam);
        if (s == -1) {
            SetSelRaw(S().model.Caret(), S().model.Caret()); // -1 removes the selection
            return 0;
        }
        // A negative or too large end means the end of the text, so 0 and -1 select everything. A
        // start above the end is kept as given: the start becomes the anchor and the end the
        // caret.
        if (e < 0 || e > len)
            e = len;
        if (s < 0 || s > len)
            s = len;
        SetSelRaw(s, e);
        return 0;
    }
    case EM_SCROLLCARET:
        ScrollCaret();
        return TRUE;
    case EM_LIMITTEXT:
        // A request above kMaxLimit is handed to the model as 0, just like a request for 0.
        S().model.SetLimit(wParam > vrk::ui::TextEditModel::kMaxLimit ? 0
                                                                      : static_cast<UINT>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return S().model.Limit();
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        // Not a user edit: it works on a read-only control and skips the width test, but the limit
        // still applies and the parent is still notified.
        ReplaceRange(S().model.Anchor(), S().model.Caret(), s ? s : "", false);
        return 0;
    }
    case EM_GETMODIFY:
        return S().modified;
    case EM_SETMODIFY:
        S().modified = wParam ? TRUE : FALSE;
        return 0;
    case EM_SETREADONLY:
        // Read-only is held in the window style alone, where ReplaceRange and Paint look it up.
        ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        Invalidate(FALSE);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        S().password = static_cast<TCHAR>(wParam & 0xFF);
        S().measured = false;
        Invalidate(FALSE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(S().password);
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
        // The only line starts at 0, and a negative index gets the same answer; any line after it
        // gives -1.
        return static_cast<int>(static_cast<INT_PTR>(wParam)) <= 0 ? 0 : -1;
    case EM_LINELENGTH:
        return len;
    case EM_GETLINE: {
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf || static_cast<int>(static_cast<INT_PTR>(wParam)) > 0)
            return 0;
        // The capacity must be read before the copy overwrites it. A capacity of 4 with the text
        // "hello" copies "hell" and returns 4.
        int max = *reinterpret_cast<WORD*>(buf);
        int n = std::min(max, len);
        std::memcpy(buf, t.data(), static_cast<size_t>(n)); // no terminator, as classic
        return n;
    }
    case EM_CANUNDO:
        return S().model.CanUndo();
    case EM_UNDO:
    case WM_UNDO: {
        if (!S().model.Undo())
            return FALSE;
        // Follows the same order as ReplaceRange: the text is stored first, and EN_CHANGE goes out
        // only if the window outlived EN_UPDATE.
        SyncText();
        S().modified = TRUE;
        ScrollCaret();
        Invalidate(FALSE);
        Notify(EN_UPDATE);
        if (Alive(h))
            Notify(EN_CHANGE);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
        S().model.EmptyUndo();
        return 0;
    case EM_GETRECT: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        if (r) {
            CRect rc;
            ::GetClientRect(h, &rc);
            rc.DeflateRect(kMargin, kMargin);
            *r = rc;
        }
        return 0;
    }
    case EM_POSFROMCHAR: {
        // An index past the text gives the position after its last character.
        int n = std::clamp(static_cast<int>(wParam), 0, len);
        int x = FormatLeft() + Width(n);
        return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(kMargin));
    }
    case EM_CHARFROMPOS: {
        int x = GET_X_LPARAM(lParam) - FormatLeft();
        return MAKELRESULT(static_cast<WORD>(NearestBoundary(x)), 0);
    }
    case WM_COPY:
        // A password is never put on the clipboard; WM_CUT makes the same test, so there it also
        // deletes nothing.
        if (S().model.HasSelection() && !S().password)
            vrk::ui::Clipboard::SetText(S().model.SelectedText());
        return 0;
    case WM_CUT:
        if (S().model.HasSelection() && !S().password) {
            ::SendMessage(h, WM_COPY, 0, 0);
            if (Alive(h))
                DeleteSelection();
        }
        return 0;
    case WM_CLEAR:
        DeleteSelection();
        return 0;
    case WM_PASTE: {
        // One line only: the pasted text ends at its first line break.
        std::string s = vrk::ui::Clipboard::GetText();
        // For "ab\r\ncd" the break is found at 2 and "ab" is pasted.
        size_t nl = s.find_first_of("\r\n");
        if (nl != std::string::npos)
            s.resize(nl);
        ReplaceRange(S().model.Anchor(), S().model.Caret(), s, true);
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
