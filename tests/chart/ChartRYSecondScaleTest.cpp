// The labelled second X scale: a value under every tick that has room for one, in the
// decimals asked for, and a title under the labels.
#include "chart/ChartRYTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace chartry_test;

TEST(ChartRYSecondScaleTest, LabelsEveryTickThatHasRoomWithTheSecondScalesValue)
{
    struct Case
    {
        int intervals;
        int decimals;
        double to;
        std::vector<std::string> expected; // the labels in order ("" = do not check)
        size_t count;
    };
    // Synthetic font: 10 units a character, 20 high; the ticks span 0..50 of 0..100,
    // that is 500 units.
    const Case cases[] = {
        {9, 0, 180, {"0", "20", "40", "60", "80", "100", "120", "140", "160", "180"}, 10},
        {4, 1, 1, {"0.0", "0.2", "0.5", "0.8", "1.0"}, 5}, // printf rounds 0.25 to even
        {2, -5, -10, {"0", "-5", "-10"}, 3},               // decimals held to 0..15
        // 100 intervals of 5 units: labels "0" .. "100" need 40 units with their gap,
        // so every 8th tick is labelled
        {100, 0, 100, {"0", "8", "16"}, 13},
        {INT_MAX, 0, 100, {"0"}, 13}, // as many labels as room, however many ticks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intervals << " intervals");
        RecordedChart r;
        r.Range(0, 100, 0, 10);
        r.chart.SetTickPercent(0.05);
        r.chart.Set2ndAxisGridNum(c.intervals, 0);
        r.Clear();
        r.chart.AddLabels2ndScale(0, 50, 0, c.to, c.decimals);
        const std::vector<Text> texts = Texts(r.Recording());
        ASSERT_EQ(texts.size(), c.count);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.expected[i]);
        }
        // Centred under its tick, 0.3 of the text height below the tick's end.
        const double y1 = r.chart.GetXAxisLocation() - 10 * 0.05;
        const CPoint p = r.chart.TransPhyToLog(0, y1);
        const int width = static_cast<int>(texts[0].text.size()) * 10;
        EXPECT_EQ(texts[0].at, CPoint(p.x - width / 2, p.y - 6));
    }
}

TEST(ChartRYSecondScaleTest, TitleIsCentredUnderTheLabels)
{
    RecordedChart r;
    r.Range(0, 100, 0, 10);
    r.chart.SetTickPercent(0.05);
    r.chart.Set2ndAxisGridNum(9, 0);
    r.Clear();
    r.chart.AddLabels2ndScale(0, 50, 0, 180, 0, CString("Flow [m3/h]"));
    const std::vector<Text> texts = Texts(r.Recording());
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts.back().text, "Flow [m3/h]");
    const CPoint mid = r.chart.TransPhyToLog(25, r.chart.GetXAxisLocation() - 0.5);
    EXPECT_EQ(texts.back().at, CPoint(mid.x - 55, mid.y - 6 - 20 - 6));

    // No device context or no interval: nothing drawn, nothing read.
    r.Clear();
    r.chart.Set2ndAxisGridNum(0, 0);
    r.chart.AddLabels2ndScale(0, 50, 0, 180, 0, CString("t"));
    EXPECT_TRUE(Texts(r.Recording()).empty());
    CChartRY lone;
    lone.AddLabels2ndScale(0, 50, 0, 180, 0, CString("t"));
}
