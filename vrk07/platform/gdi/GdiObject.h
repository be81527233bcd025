// CGdiObject: the base of pens, brushes, fonts, bitmaps and regions. It names
// one drawing object through m_hObject and deletes it when destroyed.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>

namespace vrk::gdi {
class GdiRecord;
}

class VRK07_API CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)
public:
    HGDIOBJ m_hObject;

    CGdiObject();
    ~CGdiObject() override;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The object that names the handle: its own C++ object while one exists,
    // otherwise a temporary wrapper kept until DeleteTempMap. Null for null or
    // unknown handles.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    static void DeleteTempMap();

    // Attach fails when the object already names one or the handle is unknown.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();

    // Deletes the drawing object. FALSE when there is none, and for a
    // selected object (as classic), which is then freed once deselected. A
    // stock object is only forgotten (TRUE).
    virtual BOOL DeleteObject();

    // Copies the description (LOGPEN, LOGBRUSH, LOGFONT, BITMAP) into the
    // buffer, at most nCount bytes; with a null buffer returns the size needed.
    // Returns the bytes written, 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject();

    BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
    BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }

protected:
    // Makes a new record of the type and attaches it; FALSE when already attached.
    vrk::gdi::GdiRecord* AttachNew(DWORD type);
    vrk::gdi::GdiRecord* Record() const;
};
