#include <vrk07/platform/core/StringArray.h>

#include <utility>

IMPLEMENT_SERIAL(CStringArray, CObject, 0)

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CArray::Serialize(ar);
        return;
    }
    CStringArray loaded;
    loaded.CArray::Serialize(ar);
    // The storage changes hands; the grow-by count stays this array's, as a load in place
    // would keep it.
    std::swap(m_pData, loaded.m_pData);
    std::swap(m_nSize, loaded.m_nSize);
    std::swap(m_nMaxSize, loaded.m_nMaxSize);
}
