/*
 * Extends the property sheet with a list of titles that runs parallel to its pages. Titles are
 * collected while pages are added and are written to the tabs once the sheet's window has been
 * initialised. A title belongs to a page by position alone, so a page added earlier without a
 * title entry shifts the match.
 */
#include <vrk07/editors/CustomPropertySh.h>

#include <vrk07/editors/detail/Resources.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/TabCtrl.h>

#include <algorithm>


IMPLEMENT_DYNAMIC(CCustomPropertySh, CPropertySheet)

BEGIN_MESSAGE_MAP(CCustomPropertySh, CPropertySheet)
END_MESSAGE_MAP()

CCustomPropertySh::CCustomPropertySh(unsigned int nIDCaption, CWnd* pParentWnd,
                                     unsigned int iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    vrk::editors::detail::EnsureResources();
}

CCustomPropertySh::CCustomPropertySh(char const* pszCaption, CWnd* pParentWnd,
                                     unsigned int iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    vrk::editors::detail::EnsureResources();
}

CCustomPropertySh::~CCustomPropertySh()
{
    m_PageTitles.RemoveAll();
}

// The title is only stored here; OnInitDialog puts it on the tab.
void CCustomPropertySh::AddPageT(CPropertyPage* pPage, CString title)
{
    AddPage(pPage);
    m_PageTitles.Add(title);
}

void CCustomPropertySh::SetPageTitle(int nIndex, CString title)
{
    if (m_hWnd == nullptr)
        return;
    HWND hTab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    if (hTab == nullptr)
        return;
    char text[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(sizeof text);
    ::SendMessage(hTab, TCM_GETITEM, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
    item.mask = TCIF_TEXT;
    // The structure wants a non-const pointer, but setting an item only reads the text. With
    // TCIF_TEXT as the only mask bit, the tab's image and data stay as they are.
    item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(title));
    item.cchTextMax = title.GetLength();
    ::SendMessage(hTab, TCM_SETITEM, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
}

BOOL CCustomPropertySh::OnInitDialog()
{
    // The base class goes first because the tabs must exist before they can be renamed.
    const BOOL result = CPropertySheet::OnInitDialog();
    // The two lists may differ in length: with 3 pages and 2 titles only tabs 0 and 1 are renamed.
    const int n = std::min(static_cast<int>(m_PageTitles.GetSize()), GetPageCount());
    for (int i = 0; i < n; ++i) {
        const CString title = m_PageTitles.GetAt(i);
        if (!title.IsEmpty())
            SetPageTitle(i, title);
    }
    return result;
}
