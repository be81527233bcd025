// The host's one-call contexts on vector and recording surfaces.
#include <vrk07/platform/gdi/DC.h>

#include <vrk07/platform/gdi/detail/RecordingSurface.h>
#include <vrk07/platform/gdi/detail/VectorSurface.h>

BOOL CDC::CreatePdfDC(LPCTSTR lpszPath, int cx, int cy, int dpi)
{
    if (!lpszPath)
        return FALSE;
    auto surface = vrk::gdi::VectorSurface::CreatePdf(lpszPath, cx, cy, dpi);
    // A null surface is turned into FALSE here and is not passed on to CreateSurfaceDC.
    return surface ? CreateSurfaceDC(std::move(surface)) : FALSE;
}

BOOL CDC::CreateSvgDC(LPCTSTR lpszPath, int cx, int cy, int dpi)
{
    if (!lpszPath)
        return FALSE;
    auto surface = vrk::gdi::VectorSurface::CreateSvg(lpszPath, cx, cy, dpi);
    return surface ? CreateSurfaceDC(std::move(surface)) : FALSE;
}

BOOL CDC::CreateRecordingDC(int cx, int cy, int dpi)
{
    // Both sides and the resolution must be at least 1, so 0 x 100 fails before a surface is made.
    if (cx < 1 || cy < 1 || dpi < 1)
        return FALSE;
    return CreateSurfaceDC(std::make_shared<vrk::gdi::RecordingSurface>(cx, cy, dpi, dpi));
}

vrk::gdi::RecordingSurface* CDC::GetRecording() const
{
    // The cast gives null for another kind of surface as well as for no surface, so callers have
    // to test it.
    return dynamic_cast<vrk::gdi::RecordingSurface*>(GetSurface());
}
