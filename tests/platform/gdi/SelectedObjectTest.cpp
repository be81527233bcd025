// Scoped selection: the object is in the context for the scope and the one it replaced comes
// back, whatever kind it is; nothing is selected or put back for an object that is not there.
#include "GdiTestImage.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/SelectedObject.h>

#include <stdexcept>

using gdi_test::Image;
using vrk::gdi::SelectedObject;

TEST(SelectedObject, PutsThePreviousObjectBackAtTheEndOfItsScope)
{
    Image img;
    CDC& dc = img.dc;
    const HGDIOBJ pen0 = dc.GetCurrentPen()->GetSafeHandle();
    const HGDIOBJ brush0 = dc.GetCurrentBrush()->GetSafeHandle();
    const HGDIOBJ font0 = dc.GetCurrentFont()->GetSafeHandle();
    CPen pen(PS_SOLID, 3, RGB(200, 0, 0));
    CBrush brush(RGB(0, 200, 0));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
    {
        SelectedObject usePen(dc, &pen);
        SelectedObject useBrush(dc, brush.GetSafeHandle());
        SelectedObject useFont(dc, &font);
        EXPECT_TRUE(usePen.IsSelected());
        EXPECT_EQ(usePen.Previous(), pen0);
        EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle());
        EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), brush.GetSafeHandle());
        EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), font.GetSafeHandle());
        dc.Rectangle(5, 5, 20, 20);
    }
    EXPECT_EQ(img.At(12, 12), RGB(0, 200, 0));
    EXPECT_EQ(img.At(5, 12), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen0);
    EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), brush0);
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), font0);

    // Left by an exception, the same.
    try {
        SelectedObject noPen = SelectedObject::Stock(dc, NULL_PEN);
        EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), ::GetStockObject(NULL_PEN));
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen0);

    // A memory context's bitmap, and an early Restore that the end of the scope does not repeat.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));
    const HGDIOBJ bitmap0 = memory.GetCurrentBitmap()->GetSafeHandle();
    {
        SelectedObject useBitmap(memory, &bitmap);
        EXPECT_EQ(memory.GetCurrentBitmap()->GetSafeHandle(), bitmap.GetSafeHandle());
        useBitmap.Restore();
        EXPECT_EQ(memory.GetCurrentBitmap()->GetSafeHandle(), bitmap0);
        memory.SelectObject(&bitmap);
    }
    EXPECT_EQ(memory.GetCurrentBitmap()->GetSafeHandle(), bitmap.GetSafeHandle());
}

TEST(SelectedObject, AnObjectThatIsNotThereSelectsNothing)
{
    Image img;
    CDC& dc = img.dc;
    const HGDIOBJ pen0 = dc.GetCurrentPen()->GetSafeHandle();
    const HGDIOBJ font0 = dc.GetCurrentFont()->GetSafeHandle();
    CPen never; // no handle
    CFont* none = nullptr;
    CRgn region; // selecting a region clips; there is nothing to put back
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 5, 5));
    CPen deleted(PS_SOLID, 1, RGB(1, 2, 3));
    const HGDIOBJ stale = deleted.GetSafeHandle();
    deleted.DeleteObject();
    {
        SelectedObject a(dc, &never);
        SelectedObject b(dc, none);
        SelectedObject c(dc, &region);
        SelectedObject d(dc, stale);
        SelectedObject e = SelectedObject::Stock(dc, 12345);
        for (const SelectedObject* s : {&a, &b, &c, &d, &e})
            EXPECT_FALSE(s->IsSelected());
        // Something selected by hand meanwhile stays: nothing was taken that needs giving back.
        dc.SelectStockObject(NULL_PEN);
    }
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), ::GetStockObject(NULL_PEN));
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), font0);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, img.w, img.h)); // the region never became the clip
    dc.SelectObject(CGdiObject::FromHandle(pen0));
}
