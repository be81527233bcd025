/*
 * Selects an object on construction and keeps the handle it replaced in m_hPrevious, where null
 * means there is nothing for Restore to put back.
 */
#include <vrk07/platform/gdi/SelectedObject.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/GdiObject.h>

namespace vrk::gdi {

namespace {

bool IsRegion(HGDIOBJ hObject)
{
    return ::GetObjectType(hObject) == OBJ_REGION;
}

} // namespace

SelectedObject::SelectedObject(CDC& dc, CGdiObject* pObject)
    : SelectedObject(dc, pObject != nullptr ? pObject->GetSafeHandle() : nullptr)
{
}

SelectedObject::SelectedObject(CDC& dc, HGDIOBJ hObject) : m_dc(dc)
{
    if (hObject != nullptr && !IsRegion(hObject))
        m_hPrevious = m_dc.SelectObject(hObject);
}

SelectedObject::SelectedObject(CDC& dc, int nIndex, StockTag) : m_dc(dc)
{
    if (CGdiObject* previous = m_dc.SelectStockObject(nIndex))
        m_hPrevious = previous->GetSafeHandle();
}

SelectedObject SelectedObject::Stock(CDC& dc, int nIndex)
{
    // Returned as a temporary that is built in place, so the deleted copy constructor is not
    // needed.
    return SelectedObject(dc, nIndex, StockTag{});
}

void SelectedObject::Restore()
{
    if (m_hPrevious != nullptr)
        m_dc.SelectObject(m_hPrevious);
    m_hPrevious = nullptr;
}

} // namespace vrk::gdi
