/*
 * Keeps one title's text, colour and visibility; construction ends in the same defaults as a
 * reset, and copies take every member.
 */
#include <vrk07/chart/TitleType.h>

#include <vrk07/chart/Chart.h>

TitleType::TitleType()
{
    InitData();
}

TitleType::TitleType(TitleType const& other)
    : m_strText(other.m_strText), m_crColor(other.m_crColor), m_nReserved1(other.m_nReserved1),
      m_nReserved2(other.m_nReserved2), m_bShow(other.m_bShow)
{
}

TitleType& TitleType::operator=(TitleType const& other)
{
    m_strText = other.m_strText;
    m_crColor = other.m_crColor;
    m_nReserved1 = other.m_nReserved1;
    m_nReserved2 = other.m_nReserved2;
    m_bShow = other.m_bShow;
    return *this;
}

TitleType::~TitleType() = default;

void TitleType::InitData()
{
    m_strText = "";
    // The same palette entry as WindowType's default pen, so titles and frames start in one
    // colour.
    m_crColor = CChart::Colors[0];
    m_nReserved1 = 0;
    m_nReserved2 = 0;
    m_bShow = 1;
}
