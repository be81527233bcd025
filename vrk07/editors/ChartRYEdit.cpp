// CChartRY::EditProperties lives with the editors: the chart layer knows nothing of pages
// and sheets.
#include <vrk07/chart/ChartRY.h>

#include <vrk07/editors/ChartScalePG.h>
#include <vrk07/editors/CustomPropertySh.h>
#include <vrk07/editors/SerialPatternPg.h>
#include <vrk07/platform/core/MessageBox.h>

#include <memory>
#include <vector>

int CChartRY::EditProperties()
{
    CCustomPropertySh sheet("Chart Properties", nullptr, 0);
    const int n = GetDataSerials();

    CChartScalePG xPage;
    CChartScalePG yPage;
    xPage.m_Axis[0] = m_XAxis;
    yPage.m_Axis[0] = m_YAxis;
    xPage.m_SubGrid[0] = m_XSubGrid;
    yPage.m_SubGrid[0] = m_YSubGrid;

    // What automatic scaling would choose, offered on the pages; then the chart as it was.
    ScaleChart(3);
    xPage.m_Axis[1] = m_XAxis;
    yPage.m_Axis[1] = m_YAxis;
    xPage.m_SubGrid[1] = m_XSubGrid;
    yPage.m_SubGrid[1] = m_YSubGrid;
    m_XAxis = xPage.m_Axis[0];
    m_YAxis = yPage.m_Axis[0];
    m_XSubGrid = xPage.m_SubGrid[0];
    m_YSubGrid = yPage.m_SubGrid[0];

    xPage.m_nLocation = m_nXAxisLoc;
    xPage.m_nAxis = 0;
    yPage.m_nLocation = m_nYAxisLoc;
    yPage.m_nAxis = 1;
    sheet.AddPageT(&xPage, "X Axis");
    sheet.AddPageT(&yPage, "Y Axis");

    std::vector<std::unique_ptr<CSerialPatternPg>> pages;
    pages.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        CDataSerial* pSerial = GetDataSerialAt(i);
        pages.push_back(std::make_unique<CSerialPatternPg>());
        CString title = pSerial->m_strName;
        if (title.IsEmpty())
            title.Format("Serial %d", i + 1);
        pages.back()->InitData(pSerial->m_Pattern);
        sheet.AddPageT(pages.back().get(), title);
    }

    int result = 0;
    if (sheet.DoModal() == IDOK) {
        m_XAxis = xPage.m_Axis[0];
        m_YAxis = yPage.m_Axis[0];
        m_XSubGrid = xPage.m_SubGrid[0];
        m_YSubGrid = yPage.m_SubGrid[0];
        m_nXAxisLoc = static_cast<short>(xPage.m_nLocation);
        m_nYAxisLoc = static_cast<short>(yPage.m_nLocation);
        for (int i = 0; i < n; ++i)
            GetDataSerialAt(i)->m_Pattern = pages[static_cast<size_t>(i)]->GetData();
        // The scale factors follow the new ranges, so the next drawing maps them.
        Scale();
        result = 1;
    }
    return result;
}
