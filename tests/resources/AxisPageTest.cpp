// The axis scale page on its own: what its buttons and boxes do while it is shown, and what
// leaving it writes into the edited records.
#include "SheetTesting.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/DataExchange.h>

#include <climits>
#include <string>

using namespace sheettest;

namespace {

// A page whose three versions of each record differ, so a button that reads the wrong one
// shows.
void Fill(CChartScalePG& page)
{
    // Record 0 fills the edit boxes and record 1 the automatic buttons. A grid count is stored one
    // higher than it is shown, as it counts lines and the box counts the gaps between them: 9 here
    // appears as "8", and the 3 of the sub grid as "2".
    page.m_Axis[0].m_dMin = -2.5;
    page.m_Axis[0].m_dMax = 40.0;
    page.m_Axis[0].m_nGridNum = 9;
    page.m_SubGrid[0].m_nGridNum = 3;
    page.m_Axis[1].m_dMin = 0.1234567;
    page.m_Axis[1].m_dMax = 123456.7;
    page.m_Axis[1].m_nGridNum = 6;
    page.m_SubGrid[1].m_nGridNum = 5;
    page.m_nLocation = 0;
}

// A button pressed from the keyboard, as a user would.
void Press(vrk::display::HeadlessScreen& screen, CWnd* button)
{
    // The space bar goes to the window that has the focus, so the focus has to move first. Pump
    // then runs the messages the key press caused, which lets the caller read the result in its
    // next statement.
    button->SetFocus();
    screen.KeyPress(VK_SPACE);
    screen.Pump();
}

std::string TextOf(CWnd* parent, int nID)
{
    return Text(parent->GetDlgItem(nID));
}

} // namespace

class AxisPage : public ::testing::Test
{
protected:
    // The page is built from a template in the library resources, so they must be registered
    // before a test opens its sheet.
    void SetUp() override { vrk::resources::RegisterLibraryResources(); }
    // A new fixture is made for each test, so no queued step or key press carries over from one
    // test to the next.
    vrk::display::HeadlessScreen screen;
};

TEST_F(AxisPage, EachButtonWritesTheNumberItShowsIntoTheBoxOfItsRow)
{
    struct Case
    {
        int button, box;
        const char* text;
    };
    // Two buttons serve each box: the first offers the number of record 1, the second a standard
    // one. Reals are shown with five significant digits, so 0.1234567 becomes "0.12346" and
    // 123456.7 becomes "1.2346e+05". Counts lose one, so 6 gives "5" and 5 gives "4".
    const Case cases[] = {
        {1263, 1207, "0.12346"}, {1264, 1207, "0"},  {1265, 1208, "1.2346e+05"},
        {1266, 1208, "1000"},    {1267, 1209, "5"},  {1268, 1209, "10"},
        {1269, 1210, "4"},       {1270, 1210, "10"},
    };
    CChartScalePG page;
    Fill(page);
    CCustomPropertySh sheet("Axis");
    sheet.AddPageT(&page, "X");
    // Script queues this step, and DoModal below runs it once the sheet is open. What the step
    // captures by reference must therefore live until DoModal returns.
    screen.Script([&] {
        EXPECT_EQ(TextOf(&page, 1207), "-2.5");
        EXPECT_EQ(TextOf(&page, 1208), "40");
        EXPECT_EQ(TextOf(&page, 1209), "8");
        EXPECT_EQ(TextOf(&page, 1210), "2");
        // The two buttons of a row are pressed one after the other and write different texts, so
        // the second press must replace what the first one wrote: box 1207 goes from "-2.5" to
        // "0.12346" and then to "0".
        for (const Case& k : cases) {
            SCOPED_TRACE(k.button);
            EXPECT_EQ(TextOf(&page, k.button), k.text);
            Press(screen, page.GetDlgItem(k.button));
            EXPECT_EQ(TextOf(&page, k.box), k.text);
        }
        // Escape ends the modal loop. Without it DoModal would go on waiting and the test would
        // not finish.
        screen.KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(AxisPage, TypingIntoABoxClearsBothButtonsOfItsRow)
{
    struct Case
    {
        int box, automatic, standard;
        // A pointer to member lets the one loop below set and read a different field of the page
        // for each row.
        int CChartScalePG::*use;
    };
    const Case cases[] = {
        {1207, 1263, 1264, &CChartScalePG::m_nUseMin},
        {1208, 1265, 1266, &CChartScalePG::m_nUseMax},
        {1209, 1267, 1268, &CChartScalePG::m_nUseMajorGrid},
        {1210, 1269, 1270, &CChartScalePG::m_nUseMinorGrid},
    };
    CChartScalePG page;
    Fill(page);
    CCustomPropertySh sheet("Axis");
    sheet.AddPageT(&page, "X");
    screen.Script([&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.box);
            // Both buttons are checked together and the field is set to 0, so that each of the
            // three checks below can pass only if the typing changed something.
            page.CheckRadioButton(k.automatic, 1);
            page.CheckRadioButton(k.standard, 1);
            page.*k.use = 0;
            CWnd* box = page.GetDlgItem(k.box);
            box->SetFocus();
            // Selecting the whole text makes the typed digit replace it. The keys go through the
            // keyboard path, so the box reports a change as it does for a user.
            box->SendMessage(EM_SETSEL, 0, -1);
            screen.TypeText("7");
            screen.Pump();
            EXPECT_EQ(page.IsDlgButtonChecked(k.automatic), BST_UNCHECKED);
            EXPECT_EQ(page.IsDlgButtonChecked(k.standard), BST_UNCHECKED);
            // The value -1 means that neither button of the row is chosen, so the typed number is
            // the one that counts.
            EXPECT_EQ(page.*k.use, -1);
        }
        screen.KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(AxisPage, OnlyOtherEnablesTheCrossingBox)
{
    // The values -1 to 2 must open the page with the crossing box disabled, and 3 must open it
    // enabled. A page and sheet are made for each value, so no state is left from the run before.
    for (int location : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(location);
        CChartScalePG page;
        Fill(page);
        page.m_nLocation = location;
        CCustomPropertySh sheet("Axis");
        sheet.AddPageT(&page, "X");
        screen.Script([&] {
            CWnd* crossing = page.GetDlgItem(1273);
            EXPECT_EQ(crossing->IsWindowEnabled() != FALSE, location >= 3);
            // Button 1217 is pressed before each of the other three. The box is then enabled when
            // they are pressed, and finding it disabled afterwards proves that the press did it.
            const struct
            {
                int button;
                bool enabled;
            } presses[] = {{1217, true},  {1271, false}, {1217, true},
                           {1272, false}, {1217, true},  {1216, false}};
            for (const auto& p : presses) {
                Press(screen, page.GetDlgItem(p.button));
                EXPECT_EQ(crossing->IsWindowEnabled() != FALSE, p.enabled) << p.button;
            }
            screen.KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

TEST_F(AxisPage, TheAxisNamesTheLocationButtonsAndTheHeading)
{
    struct Case
    {
        int axis;
        const char *first, *second, *heading;
    };
    // Axis 0 gets the horizontal pair of names and axis 1 the vertical pair. For axis 2 the null
    // heading skips that check.
    const Case cases[] = {
        {0, "Bottom", "Top", "X axis scale"},
        {1, "Left", "Right", "Y axis scale"},
        {2, "Left", "Right", nullptr}, // the template's own texts
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.axis);
        CChartScalePG page;
        Fill(page);
        page.m_nAxis = k.axis;
        CCustomPropertySh sheet("Axis");
        sheet.AddPageT(&page, "X");
        screen.Script([&] {
            EXPECT_EQ(TextOf(&page, 1271), k.first);
            EXPECT_EQ(TextOf(&page, 1272), k.second);
            if (k.heading != nullptr) {
                EXPECT_EQ(TextOf(&page, 1262), k.heading);
            }
            screen.KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

// What leaving the page with the typed texts writes, and what the page shows when it is
// shown again.
TEST_F(AxisPage, LeavingWritesTheTypedValuesAndShowingAgainShowsTheRecords)
{
    // The first four texts are typed, the next four numbers are what the records must then hold,
    // and the last two texts are what the count boxes show on return.
    struct Case
    {
        const char *min, *max, *major, *minor;
        double dMin, dMax;
        int grids, subGrids;
        const char *shownMajor, *shownMinor;
    };
    // The text "1.2346e+05" reads back as 123460, so the digits beyond the fifth are gone. A count
    // of "-3" is taken as 0, stored as 1 and shown again as "0". The largest accepted count is
    // 2147483646, because adding one gives INT_MAX exactly.
    const Case cases[] = {
        {"-2.5", "40", "8", "2", -2.5, 40.0, 9, 3, "8", "2"},
        {"0.12346", "1.2346e+05", "5", "4", 0.12346, 123460.0, 6, 5, "5", "4"},
        {"-2.5", "40", "-3", "-1", -2.5, 40.0, 1, 1, "0", "0"},
        // A range from the larger number down to the smaller one turns the axis round.
        {"100", "-100", "0", "0", 100.0, -100.0, 1, 1, "0", "0"},
        {"0", "1", "2147483646", "1000000", 0.0, 1.0, INT_MAX, 1000001, "2147483646", "1000000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.min) + " " + k.max + " " + k.major + " " + k.minor);
        vrk::core::testing::MessageBoxRecorder boxes;
        CChartScalePG page;
        CChartScalePG other;
        Fill(page);
        Fill(other);
        CCustomPropertySh sheet("Axis");
        sheet.AddPageT(&page, "X");
        sheet.AddPageT(&other, "Y");
        // The texts are set directly, without key presses, since this test is about leaving the
        // page. SetActivePage makes the first page check its boxes and write them before the
        // second one is shown.
        screen.Script([&] {
            page.SetDlgItemText(1207, k.min);
            page.SetDlgItemText(1208, k.max);
            page.SetDlgItemText(1209, k.major);
            page.SetDlgItemText(1210, k.minor);
            sheet.SetActivePage(1);
        });
        screen.Script([&] {
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            // Exact comparison of doubles works here because the typed text and the literal in the
            // table denote the same decimal number.
            EXPECT_EQ(page.m_Axis[0].m_dMin, k.dMin);
            EXPECT_EQ(page.m_Axis[0].m_dMax, k.dMax);
            EXPECT_EQ(page.m_Axis[0].m_nGridNum, k.grids);
            EXPECT_EQ(page.m_SubGrid[0].m_nGridNum, k.subGrids);
            // Going back fills the boxes from the records again. That is how "-3" turns into "0":
            // the typed text itself is not kept.
            sheet.SetActivePage(0);
        });
        screen.Script([&] {
            EXPECT_EQ(TextOf(&page, 1209), k.shownMajor);
            EXPECT_EQ(TextOf(&page, 1210), k.shownMinor);
            screen.KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(boxes.Count(), 0);
        // Only the three numbers of the edited records change.
        EXPECT_EQ(page.m_Axis[1].m_dMax, 123456.7);
        // Fill never sets the location, so it must still equal that of a newly made record.
        EXPECT_EQ(page.m_Axis[0].m_dLocation, AxisType().m_dLocation);
    }
}

// Entries that would leave the chart dividing by zero or overflowing keep the page open on
// the field, with one message, and write nothing.
TEST_F(AxisPage, EntriesTheChartCannotTakeKeepThePageOpen)
{
    struct Case
    {
        int id;
        const char* text;
        const char* message;
        int focus;
    };
    // The page starts with the range -2.5 to 40, so typing either end into the other box makes the
    // range empty, and the focus goes to the minimum in both cases. A count of 2147483647 plus one
    // would not fit an int, "1e999" is beyond a double, and "1.5" is not a whole number.
    const Case cases[] = {
        {1208, "-2.5", vrk::editors::kEmptyRange, 1207},
        {1207, "40", vrk::editors::kEmptyRange, 1207},
        {1209, "2147483647", vrk::editors::kGridCountRange, 1209},
        {1210, "2147483647", vrk::editors::kGridCountRange, 1210},
        {1208, "1e999", vrk::ui::kParseReal, 1208},
        {1210, "1.5", vrk::ui::kParseInt, 1210},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + " = '" + k.text + "'");
        vrk::core::testing::MessageBoxRecorder boxes;
        CChartScalePG page;
        CChartScalePG other;
        Fill(page);
        CCustomPropertySh sheet("Axis");
        sheet.AddPageT(&page, "X");
        sheet.AddPageT(&other, "Y");
        screen.Script([&] {
            page.SetDlgItemText(k.id, k.text);
            sheet.SetActivePage(1);
        });
        screen.Script([&] {
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(k.focus));
            // Escape closes the sheet without reading the boxes again, so the bad entry raises no
            // second message.
            screen.KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        // This has to be an ASSERT, as the next line reads the first recorded box and there must
        // be one.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, k.message);
        EXPECT_EQ(page.m_Axis[0].m_dMin, -2.5);
        EXPECT_EQ(page.m_Axis[0].m_dMax, 40.0);
        EXPECT_EQ(page.m_Axis[0].m_nGridNum, 9);
        EXPECT_EQ(page.m_SubGrid[0].m_nGridNum, 3);
    }
}
