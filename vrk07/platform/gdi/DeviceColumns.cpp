/*
 * Tells drawing code what pixels stand behind a context, read from its image surface, and which
 * device column a logical x falls in, asked of the attribute context that was looked up once at
 * construction.
 */
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DeviceColumns.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

namespace vrk::gdi {

RasterInfo GetRasterInfo(const CDC& dc)
{
    RasterInfo info;
    if (const ImageSurface* image = dc.GetImageSurface()) {
        info.kind = image->GetAntialias() ? RasterKind::Antialiased : RasterKind::Aliased;
        info.width = image->Width();
        info.height = image->Height();
    }
    return info;
}

DeviceColumnMap::DeviceColumnMap(const CDC& dc) : m_dc(DeviceContext::FromHandle(dc.m_hAttribDC)) {}

int DeviceColumnMap::Column(int x) const
{
    return m_dc != nullptr ? m_dc->LPtoDP(POINT{x, 0}).x : 0;
}

} // namespace vrk::gdi
