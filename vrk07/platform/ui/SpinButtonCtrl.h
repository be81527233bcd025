// CSpinButtonCtrl: the up-down control. A click on an arrow (repeated on the window's timer
// while the button is held) or Up/Down (UDS_ARROWKEYS, also in the buddy) steps the position
// within the range; the parent hears UDN_DELTAPOS first (a non-zero answer refuses the step)
// and WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION after. With UDS_SETBUDDYINT
// the buddy shows the position as an integer (thousands separated unless UDS_NOTHOUSANDS) and
// a number typed into the buddy is where the next step starts; UDS_AUTOBUDDY takes the
// control before it as buddy, and UDS_ALIGNRIGHT / UDS_ALIGNLEFT put it against the buddy's
// edge, taking its width from the buddy.
//
// As classic, the range starts at 100..0 (so the up arrow lowers the number until SetRange
// is called), positions are clamped to the range, and GetPos returns the position in its low
// word with a non-zero high word when the buddy's text is no number.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    CSpinButtonCtrl();
    ~CSpinButtonCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    int SetBase(int nBase);
    UINT GetBase() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetPos(int nPos);
    int GetPos() const;
    void SetRange(int nLower, int nUpper);
    void SetRange32(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    int SetPos32(int nPos);
    int GetPos32(LPBOOL lpbError = nullptr) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Attach(HWND hBuddy);
    void Step(int nDir);
    void Paint();
    int ReadBuddy(bool* pError);
    void WriteBuddy();
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
