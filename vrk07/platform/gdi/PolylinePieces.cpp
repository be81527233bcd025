/*
 * Passes a long line to the DeviceContext piece by piece, with m_phase carried between calls. An
 * unsuitable DC leaves m_dc null, which makes both Add overloads return false.
 */
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/PolylinePieces.h>
#include <vrk07/platform/gdi/detail/DeviceContext.h>

namespace vrk::gdi {

// 4097 points span 4096 segments, so kPiece has to be 4096; change both together.
static_assert(PolylinePieces::kPoints == DeviceContext::kPiece + 1);

PolylinePieces::PolylinePieces(CDC& dc)
{
    if (dc.m_hDC == nullptr || dc.m_hDC != dc.m_hAttribDC)
        return;
    DeviceContext* context = DeviceContext::FromHandle(dc.m_hDC);
    if (context != nullptr && context->DrawsPolylinePieces())
        m_dc = context;
}

bool PolylinePieces::Add(const POINT* pts, int n)
{
    return m_dc != nullptr && n <= kPoints && m_dc->PolylinePiece(pts, n, m_phase, nullptr);
}

bool PolylinePieces::Add(const POINT* pts, int n, const RECT& bounds)
{
    return m_dc != nullptr && n <= kPoints && m_dc->PolylinePiece(pts, n, m_phase, &bounds);
}

} // namespace vrk::gdi
