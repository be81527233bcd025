/*
 * Starts with page 1 current and a 1 to 65535 range; zero from/to means not narrowed.
 */
#include <vrk07/platform/ui/PrintInfo.h>

CPrintInfo::CPrintInfo()
    : m_bPreview(FALSE), m_bDirect(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1),
      m_nNumPreviewPages(1), m_strPageDesc("Page %u\nPages %u-%u\n"), m_lpUserData(nullptr),
      m_rectDraw(0, 0, 0, 0), m_nMinPage(1), m_nMaxPage(0xFFFF), m_nFromPage(0), m_nToPage(0)
{
}
