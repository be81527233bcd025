// SelectedObject: selects a pen, brush, font or bitmap into a device context for the length of a
// scope and puts back the object it replaced, however the scope is left.
//
//     vrk::gdi::SelectedObject usePen(dc, &pen);
//     vrk::gdi::SelectedObject noPen = vrk::gdi::SelectedObject::Stock(dc, NULL_PEN);
//
// An object that is null, has no handle or cannot be selected selects nothing, and nothing is
// put back for it. Regions are not selected this way: selecting one sets the clip and leaves no
// object to restore (use SelectClipRgn). The object must outlive the scope, since it stays
// selected until then.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

class CDC;
class CGdiObject;

namespace vrk::gdi {

class VRK07_API SelectedObject
{
public:
    SelectedObject(CDC& dc, CGdiObject* pObject);
    SelectedObject(CDC& dc, HGDIOBJ hObject);
    // A stock object (NULL_PEN, WHITE_BRUSH, DEFAULT_GUI_FONT ...).
    static SelectedObject Stock(CDC& dc, int nIndex);
    ~SelectedObject() { Restore(); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    // Puts the previous object back now (once); later calls and the destructor do nothing.
    void Restore();
    // Whether the object was selected (and the previous one is to be put back).
    bool IsSelected() const { return m_hPrevious != nullptr; }
    HGDIOBJ Previous() const { return m_hPrevious; }

private:
    struct StockTag
    {
    };
    SelectedObject(CDC& dc, int nIndex, StockTag);
    CDC& m_dc;
    HGDIOBJ m_hPrevious = nullptr;
};

} // namespace vrk::gdi
