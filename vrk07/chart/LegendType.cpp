/*
 * Gives a legend its starting values on construction and copies one legend onto another.
 */
#include <vrk07/chart/LegendType.h>

LegendType::LegendType()
{
    InitData();
}

LegendType::~LegendType() = default;

void LegendType::InitData()
{
    m_bShow = 0;
    m_nPosition = 0;
    m_Window.m_Rect = CRect(1000, 1200, 1200, 1000);
    // Turns off the border that WindowType's own constructor switched on.
    m_Window.m_bBorder = 0;
}

LegendType& LegendType::operator=(LegendType& other)
{
    if (this == &other) {
        return *this;
    }
    m_bShow = other.m_bShow;
    m_nPosition = other.m_nPosition;
    m_Window = other.m_Window;
    return *this;
}
