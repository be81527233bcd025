/*
 * Keeps one process-wide map from number to text, which RegisterString edits and LoadString reads
 * through FindString.
 */
#include <vrk07/platform/core/StringTable.h>

#include <vrk07/platform/core/String.h>

#include <map>
#include <string>

namespace vrk::core {

namespace {

std::map<UINT, std::string>& Table()
{
    // Built on first use and never deleted, so code that runs during static construction or
    // destruction can still use it.
    static auto* t = new std::map<UINT, std::string>;
    return *t;
}

} // namespace

void RegisterString(UINT nID, const char* lpszText)
{
    if (lpszText)
        Table()[nID] = lpszText;
    else
        Table().erase(nID);
}

const char* FindString(UINT nID)
{
    auto it = Table().find(nID);
    return it == Table().end() ? nullptr : it->second.c_str();
}

} // namespace vrk::core

BOOL CString::LoadString(UINT nID)
{
    const char* text = vrk::core::FindString(nID);
    *this = text ? text : "";
    return text != nullptr;
}
