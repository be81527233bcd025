// CCustomPropertySh: a property sheet that can give each tab a title of its own instead of
// the caption of the page's dialog template. Pages added with AddPageT take the next title;
// an empty title keeps the page's caption. The sheet does not own its pages.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/StringArray.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/PropertySheet.h>

class CPropertyPage;
class CWnd;

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CCustomPropertySh : public CPropertySheet
{
    DECLARE_DYNAMIC(CCustomPropertySh)

public:
    explicit CCustomPropertySh(unsigned int nIDCaption, CWnd* pParentWnd = nullptr,
                               unsigned int iSelectPage = 0);
    explicit CCustomPropertySh(char const* pszCaption, CWnd* pParentWnd = nullptr,
                               unsigned int iSelectPage = 0);
    ~CCustomPropertySh() override;

    BOOL OnInitDialog() override;

    void AddPageT(CPropertyPage* pPage, CString title);
    // Rewrites the text of tab nIndex; only while the sheet's window exists.
    void SetPageTitle(int nIndex, CString title);

    CStringArray m_PageTitles;

    DECLARE_MESSAGE_MAP()
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
