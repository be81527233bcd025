// CPrintInfo: what a printing or previewing view knows about the job, passed to the classic
// OnPrepareDC(CDC*, CPrintInfo*) and friends. Windows painting passes none (null); a host that
// prints fills one itself. There is no print dialog here, so the page range lives in the
// object.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

struct VRK07_API CPrintInfo
{
    CPrintInfo();

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages asked for: the whole range unless a host narrowed it.
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetFromPage(UINT nFromPage) { m_nFromPage = nFromPage; }
    void SetToPage(UINT nToPage) { m_nToPage = nToPage; }

    BOOL m_bPreview;          // previewing, not printing
    BOOL m_bDirect;           // printing without asking
    BOOL m_bContinuePrinting; // cleared to end the job
    UINT m_nCurPage;          // the page being printed
    UINT m_nNumPreviewPages;  // pages shown side by side in a preview
    CString m_strPageDesc;    // page number format of a preview
    LPVOID m_lpUserData;      // the host's own
    CRect m_rectDraw;         // the usable area of the current page

private:
    UINT m_nMinPage;
    UINT m_nMaxPage;
    UINT m_nFromPage;
    UINT m_nToPage;
};
