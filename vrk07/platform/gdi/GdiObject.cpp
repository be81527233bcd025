/*
 * Ties C++ wrapper objects to the counted records behind drawing handles. A wrapper names its
 * record through m_hObject, and the record points back through owner, or through temp for wrappers
 * made on demand by FromHandle; Attach, Detach and DeleteObject keep the two directions in step.
 * The handle is looked up again before its record is used, so a wrapper that outlives its record
 * fails instead of reading freed memory. Stock records are shared and survive DeleteObject.
 * Temporary wrappers are valid only until DeleteTempMap runs.
 */
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>

#include <cstring>
#include <vector>

using vrk::gdi::GdiRecord;

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

std::vector<CGdiObject*>& TempObjects()
{
    static auto* temps = new std::vector<CGdiObject*>();
    return *temps;
}

// The class follows the record type, so a pen handle comes back as a real CPen and can be cast to
// one.
CGdiObject* NewWrapper(DWORD type)
{
    switch (type) {
    case OBJ_PEN:
        return new CPen;
    case OBJ_BRUSH:
        return new CBrush;
    case OBJ_FONT:
        return new CFont;
    case OBJ_BITMAP:
        return new CBitmap;
    case OBJ_REGION:
        return new CRgn;
    default:
        return new CGdiObject;
    }
}

} // namespace

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    GdiRecord* record = GdiRecord::FromHandle(hObject);
    if (record == nullptr)
        return nullptr;
    // The owner comes first, so a temporary wrapper made earlier is no longer handed out once an
    // object attaches.
    if (record->owner != nullptr)
        return record->owner;
    if (record->temp != nullptr)
        return record->temp; // one wrapper per object, however often it is asked for
    CGdiObject* wrapper = NewWrapper(record->type);
    wrapper->m_hObject = hObject;
    if (record->stock) {
        // Stock objects get one permanent wrapper, never deleted.
        record->owner = wrapper;
    } else {
        record->temp = wrapper;
        TempObjects().push_back(wrapper);
    }
    return wrapper;
}

void CGdiObject::DeleteTempMap()
{
    for (CGdiObject* temp : TempObjects()) {
        // The record may have been freed since the wrapper was made, so it is looked up afresh. A
        // wrapper that was detached has a null handle and is simply deleted.
        if (GdiRecord* record = GdiRecord::FromHandle(temp->m_hObject);
            record != nullptr && record->temp == temp)
            record->temp = nullptr;
        temp->m_hObject = nullptr; // a view only: the object itself stays
        delete temp;
    }
    TempObjects().clear();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject != nullptr)
        return FALSE;
    GdiRecord* record = GdiRecord::FromHandle(hObject);
    if (record == nullptr || record->deleted)
        return FALSE;
    m_hObject = hObject;
    // A stock record keeps its shared wrapper as owner, so attaching to one leaves the record
    // unchanged.
    if (!record->stock)
        record->owner = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // The handle is returned even if its record is gone. No reference is released, so the object
    // now has to be freed by whoever takes the handle.
    HGDIOBJ h = m_hObject;
    if (GdiRecord* record = GdiRecord::FromHandle(h); record != nullptr) {
        if (record->owner == this)
            record->owner = nullptr;
        if (record->temp == this)
            record->temp = nullptr;
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    GdiRecord* record = GdiRecord::FromHandle(m_hObject);
    if (record == nullptr) {
        m_hObject = nullptr;
        return FALSE;
    }
    if (record->stock) {
        // The object forgets a stock object, which stays; the one wrapper
        // shared by every user of the stock object keeps it.
        if (record->owner != this)
            m_hObject = nullptr;
        return TRUE;
    }
    // The links are cleared while the record surely exists, because Release below may free it.
    Detach();
    // A second delete of an object that is still selected stops here, so its reference is not
    // released twice.
    if (record->deleted)
        return FALSE;
    record->deleted = true;
    // Deleting a selected object fails as classic; it is freed when deselected.
    BOOL ok = record->selections == 0 ? TRUE : FALSE;
    // The result is worked out above because the record may not exist after this call.
    record->Release();
    return ok;
}

vrk::gdi::GdiRecord* CGdiObject::Record() const
{
    GdiRecord* record = GdiRecord::FromHandle(m_hObject);
    return record != nullptr && !record->deleted ? record : nullptr;
}

vrk::gdi::GdiRecord* CGdiObject::AttachNew(DWORD type)
{
    if (m_hObject != nullptr)
        return nullptr;
    auto* record = new GdiRecord(type);
    record->owner = this;
    m_hObject = record->Handle();
    return record;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    GdiRecord* record = Record();
    if (record == nullptr || nCount < 0)
        return 0;
    const void* src = nullptr;
    int size = 0;
    BITMAP bm{};
    switch (record->type) {
    case OBJ_PEN:
        src = &record->pen;
        size = sizeof(LOGPEN);
        break;
    case OBJ_BRUSH:
        src = &record->brush;
        size = sizeof(LOGBRUSH);
        break;
    case OBJ_FONT:
        src = &record->font;
        size = sizeof(LOGFONT);
        break;
    case OBJ_BITMAP:
        if (record->image) {
            bm.bmType = 0;
            bm.bmWidth = record->image->Width();
            bm.bmHeight = record->image->Height();
            bm.bmPlanes = 1;
            bm.bmBitsPixel = record->bitsPixel;
            // One-bit rows are padded to whole 16-bit words: 17 pixels give (17 + 15) / 16 = 2
            // words, so 4 bytes.
            bm.bmWidthBytes = record->bitsPixel == 1 ? ((bm.bmWidth + 15) / 16) * 2
                                                     : bm.bmWidth * (record->bitsPixel / 8);
            bm.bmBits = nullptr;
        }
        src = &bm;
        size = sizeof(BITMAP);
        break;
    default:
        return 0;
    }
    if (lpObject == nullptr)
        return size;
    // A short buffer gets only the leading bytes of the structure, and the count tells the caller
    // how many.
    int n = nCount < size ? nCount : size;
    std::memcpy(lpObject, src, static_cast<size_t>(n));
    return n;
}

UINT CGdiObject::GetObjectType() const
{
    GdiRecord* record = Record();
    return record != nullptr ? record->type : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    GdiRecord* record = GdiRecord::Stock(nIndex);
    if (record == nullptr || m_hObject != nullptr)
        return FALSE;
    // The record's owner is not set, so DeleteObject on this wrapper only forgets the handle.
    m_hObject = record->Handle();
    return TRUE;
}

BOOL CGdiObject::UnrealizeObject()
{
    return Record() != nullptr ? TRUE : FALSE;
}
