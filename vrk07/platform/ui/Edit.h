// CEdit: the single-line edit control, drawn by us: caret, selection, horizontal
// auto-scroll (ES_AUTOHSCROLL), Home/End/Left/Right/Backspace/Delete with Shift selection,
// cut/copy/paste through the clipboard service, one level of undo. The text, the selection
// and the undo record are a vrk::ui::TextEditModel; this class adds the window, the pixels
// and the notifications.
//
// The behaviour sits in DefWindowProc, as a control's window procedure would: a derived class
// that overrides OnChar or OnKeyDown and calls the base keeps it, one that does not filters
// the input. The parent hears EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE and EN_MAXTEXT
// through WM_COMMAND with the control's identifier.
//
// Positions are byte offsets into the UTF-8 text (as CString lengths count), always on
// character boundaries. The text limit counts bytes as well.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/Wnd.h>

#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
// Create has the control's own signature and hides CWnd::Create, as classic.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CEdit : public CWnd
{
    DECLARE_DYNCREATE(CEdit)

public:
    CEdit();
    ~CEdit() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void GetRect(LPRECT lpRect) const;
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetPasswordChar(TCHAR ch);
    TCHAR GetPasswordChar() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const;

    // The caret offset and the first visible pixel column of the text.
    int GetCaretIndex() const;
    int GetScrollOffset() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Editing;
    // The window's editing state: made on its first message, dropped with it.
    Editing& S() const;
    const std::string& Text() const;
    void SyncText();
    void SetSelRaw(int nAnchor, int nCaret);
    bool ReplaceRange(int nStart, int nEnd, const std::string& insert, bool bUser);
    void DeleteSelection();
    void MoveCaret(int nCaret, bool bExtend);
    void ScrollCaret();
    void Notify(UINT nCode);
    bool Alive(HWND hWnd) const;
    void Measure() const;
    int Width(int nOffset) const;
    int NearestBoundary(int x) const;
    void Paint();
    int FormatLeft() const;
    int VisibleWidth() const;
    std::string Shown() const;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
