#include <vrk07/chart/WindowType.h>

#include <vrk07/chart/Chart.h>

WindowType::WindowType()
{
    InitData();
}

WindowType::~WindowType()
{
    m_Pen.DeleteObject();
    m_Brush.DeleteObject();
}

void WindowType::InitData()
{
    m_Rect = CRect(0, 1200, 1200, 0);
    m_bBorder = 1;
    m_Brush.DeleteObject();
    m_Brush.CreateSolidBrush(CChart::Colors[7]);
    m_Pen.DeleteObject();
    m_Pen.CreatePen(PS_SOLID, 1, CChart::Colors[0]);
}

WindowType& WindowType::operator=(WindowType& other)
{
    if (this == &other) {
        return *this;
    }
    m_Rect = other.m_Rect;
    m_bBorder = other.m_bBorder;

    // Descriptions are read before the old objects go, so a source without an
    // object leaves the target without one instead of with a stale handle.
    LOGBRUSH lb{};
    const bool hasBrush =
        other.m_Brush.GetSafeHandle() != nullptr && other.m_Brush.GetLogBrush(&lb) != 0;
    m_Brush.DeleteObject();
    if (hasBrush) {
        m_Brush.CreateBrushIndirect(&lb);
    }

    LOGPEN lp{};
    const bool hasPen = other.m_Pen.GetSafeHandle() != nullptr && other.m_Pen.GetLogPen(&lp) != 0;
    m_Pen.DeleteObject();
    if (hasPen) {
        m_Pen.CreatePenIndirect(&lp);
    }
    return *this;
}
