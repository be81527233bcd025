// What a GDI handle names: one record per pen, brush, font, bitmap or region.
//
// A CGdiObject holds one reference to its record through m_hObject; every
// device context that has the object selected holds another. DeleteObject
// drops the object's reference and clears m_hObject, so an object deleted
// while selected stays usable by that context until it is deselected, and no
// handle ever dangles: handles are checked against the table of live records.
#pragma once

#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/gdi/detail/Region.h>

#include <cstdint>
#include <memory>

class CGdiObject;

namespace vrk::gdi {

class ImageSurface;

class GdiRecord
{
public:
    explicit GdiRecord(DWORD type);
    ~GdiRecord();
    GdiRecord(const GdiRecord&) = delete;
    GdiRecord& operator=(const GdiRecord&) = delete;

    // The record a handle names, or null for null, deleted or unknown handles.
    static GdiRecord* FromHandle(HGDIOBJ handle);
    // The live record with this id and type (pattern brushes name bitmaps by id).
    static GdiRecord* FromId(uint32_t objectId, DWORD objectType);
    // The stock object of that index (GetStockObject), null for unknown indexes.
    static GdiRecord* Stock(int index);
    // The stock solid brush of a system colour, null for unknown indexes.
    static GdiRecord* SysColorBrush(int index);
    HGDIOBJ Handle() { return static_cast<HGDIOBJ>(this); }

    // One reference stands for the object's existence (dropped by
    // DeleteObject), one for each selection into a device context.
    void AddRef() { ++m_refs; }
    void Release();       // deletes the record at zero (stock records are never deleted)
    bool deleted = false; // DeleteObject ran; the record lives on while selected

    DWORD type;                  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    uint32_t id;                 // small unique number (LOGBRUSH::lbHatch of pattern brushes)
    bool stock = false;          // stock objects live for the whole program
    CGdiObject* owner = nullptr; // the C++ object naming this record, if any
    CGdiObject* temp = nullptr;  // the temporary wrapper FromHandle made for it, if any
    int selections = 0;          // device contexts with this object selected

    // Pen
    LOGPEN pen{PS_SOLID, {0, 0}, 0};
    // Brush (pattern brushes keep their own copy of the bitmap's pixels)
    LOGBRUSH brush{BS_SOLID, 0, 0};
    std::shared_ptr<ImageSurface> pattern;
    bool monoPattern = false; // made from a black-and-white bitmap: drawn in text and bk colours
    // Font
    LOGFONT font{};
    // Bitmap
    std::shared_ptr<ImageSurface> image;
    WORD bitsPixel = 32;
    SIZE dimension{0, 0}; // SetBitmapDimension, 0.1 mm
    // Region
    Region region;

private:
    int m_refs = 1;
};

} // namespace vrk::gdi
