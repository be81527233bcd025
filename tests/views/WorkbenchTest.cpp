// The workbench's document and frame: values kept in one system and shown in any, a .vrk
// round trip that keeps every value and pattern, and the chart, grid and report following an
// edit and a unit switch together.
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/ui/ClipboardApi.h>
#include <vrk07/views/WorkbenchFrame.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

TEST(DataSet, ValuesAreShownInTheSystemAndTypedBackFromIt)
{
    CWorkbenchDoc doc;
    doc.LoadSamples();
    ASSERT_EQ(doc.m_Sets.size(), 3u);
    CDataSet& blows = *doc.m_Sets[1];
    double si = 0.0, ft = 0.0;
    // The arguments are row, column and unit system, all from 0. Column 0 is X and column 1 is Y,
    // and system 0 is SI and 1 is ENGLISH.
    ASSERT_TRUE(blows.GetValue(3, 1, 0, si)); // depth of the fourth point, m
    ASSERT_TRUE(blows.GetValue(3, 1, 1, ft));
    EXPECT_DOUBLE_EQ(si, 6.0);
    EXPECT_NEAR(ft, 6.0 * 3.28084, 1e-9);
    EXPECT_EQ(std::string(blows.GetYTitle(1)), "Depth [ft]");
    EXPECT_EQ(std::string(blows.GetYTitle(0)), "Depth [m]");
    // Typed in feet, kept in metres.
    ASSERT_TRUE(blows.SetValue(3, 1, 1, 32.8084));
    ASSERT_TRUE(blows.GetValue(3, 1, 0, si));
    EXPECT_NEAR(si, 10.0, 1e-9);
    // Out of the table, or not a number: refused, nothing changed.
    EXPECT_FALSE(blows.SetValue(99, 1, 0, 1.0));
    EXPECT_FALSE(blows.SetValue(0, 5, 0, 1.0));
    EXPECT_FALSE(blows.SetValue(0, 1, 0, NAN));
    EXPECT_FALSE(blows.GetValue(-1, 0, 0, si));
    // A new row continues X by the last step and repeats the last Y.
    const int rows = blows.GetRowCount();
    blows.AppendRow();
    ASSERT_EQ(blows.GetRowCount(), rows + 1);
    double x = 0.0, y = 0.0;
    blows.GetValue(rows, 0, 0, x);
    blows.GetValue(rows, 1, 0, y);
    EXPECT_DOUBLE_EQ(x, 42 + (42 - 38));
    EXPECT_DOUBLE_EQ(y, 24.0);
}

TEST(DataSet, DocumentRoundTripKeepsValuesAndPatterns)
{
    CWorkbenchDoc doc;
    doc.LoadSamples();
    // A 2 in both fields tells a restored value from one that merely started at zero.
    doc.m_nUnitSystem = 2;
    doc.m_nCurrent = 2;
    // This value needs all 17 significant digits; a file that kept fewer would fail the exact
    // comparison below.
    doc.m_Sets[0]->m_Series[0].m_X[3] = 1234.5678901234567;
    const std::string path = ::testing::TempDir() + "roundtrip.vrk";
    std::string error;
    ASSERT_TRUE(doc.Save(path, error)) << error;

    CWorkbenchDoc back;
    ASSERT_TRUE(back.Open(path, error)) << error;
    EXPECT_EQ(back.m_nUnitSystem, 2);
    EXPECT_EQ(back.m_nCurrent, 2);
    // The size checks here and in the loops are ASSERTs because the indexing after them would run
    // past the end of a shorter copy.
    ASSERT_EQ(back.m_Sets.size(), doc.m_Sets.size());
    for (std::size_t i = 0; i < doc.m_Sets.size(); ++i) {
        const CDataSet& a = *doc.m_Sets[i];
        const CDataSet& b = *back.m_Sets[i];
        EXPECT_EQ(std::string(a.m_strName), std::string(b.m_strName));
        EXPECT_EQ(a.m_nXQuantity, b.m_nXQuantity);
        EXPECT_EQ(a.m_bTopDown, b.m_bTopDown);
        EXPECT_EQ(a.m_bSecondX, b.m_bSecondX);
        EXPECT_EQ(a.m_dSecondXFactor, b.m_dSecondXFactor);
        ASSERT_EQ(a.m_Series.size(), b.m_Series.size());
        for (std::size_t s = 0; s < a.m_Series.size(); ++s) {
            const CDataSetSeries& p = a.m_Series[s];
            const CDataSetSeries& q = b.m_Series[s];
            ASSERT_EQ(p.m_X.GetSize(), q.m_X.GetSize());
            for (int k = 0; k < p.m_X.GetSize(); ++k) {
                EXPECT_EQ(p.m_X[k], q.m_X[k]); // bit for bit
                EXPECT_EQ(p.m_Y[k], q.m_Y[k]);
            }
            EXPECT_EQ(p.m_Pattern.m_bMarker, q.m_Pattern.m_bMarker);
            EXPECT_EQ(p.m_Pattern.m_nMarkerStyle, q.m_Pattern.m_nMarkerStyle);
            EXPECT_EQ(p.m_Pattern.m_MarkerSize, q.m_Pattern.m_MarkerSize);
            EXPECT_EQ(p.m_Pattern.m_crMarkerColor, q.m_Pattern.m_crMarkerColor);
            // A LOGPEN keeps its width in a POINT of which only x is used, so y is not compared.
            EXPECT_EQ(p.m_Pattern.m_LinePen.lopnWidth.x, q.m_Pattern.m_LinePen.lopnWidth.x);
            EXPECT_EQ(p.m_Pattern.m_LinePen.lopnColor, q.m_Pattern.m_LinePen.lopnColor);
            EXPECT_EQ(p.m_Pattern.m_nSmoothIndex, q.m_Pattern.m_nSmoothIndex);
        }
    }
    std::remove(path.c_str());
}

TEST(DataSet, DamagedDocumentsAreRefusedAndChangeNothing)
{
    CWorkbenchDoc doc;
    doc.LoadSamples();
    const std::string path = ::testing::TempDir() + "damaged.vrk";
    std::string error;
    ASSERT_TRUE(doc.Save(path, error));
    const auto size = fs::file_size(path);
    // The buffer is sized from the file first, because read fills existing characters and does not
    // grow the string.
    std::string bytes(size, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));

    const std::string cut = ::testing::TempDir() + "cut.vrk";
    // The cuts run from an empty file to one that lacks only its last byte. Each must stay below
    // the real size, since the write takes that many bytes from the buffer.
    for (std::size_t keep : {std::size_t(0), std::size_t(3), std::size_t(20), size / 2, size - 1}) {
        // The stream is closed at the end of the statement, before Open reads the file, and trunc
        // removes the piece left by the previous round.
        std::ofstream(cut, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(keep));
        CWorkbenchDoc other;
        other.LoadSamples();
        // The changed name marks this document. A failed Open that had cleared or replaced the
        // sets before finding the damage would lose it.
        other.m_Sets[0]->m_strName = "kept";
        EXPECT_FALSE(other.Open(cut, error)) << keep;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        ASSERT_EQ(other.m_Sets.size(), 3u) << keep;
        EXPECT_EQ(std::string(other.m_Sets[0]->m_strName), "kept");
    }
    CWorkbenchDoc other;
    EXPECT_FALSE(other.Open("/nonexistent/x.vrk", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    std::remove(path.c_str());
    std::remove(cut.c_str());
}

// The frame on the headless screen.
class WorkbenchFrameTest : public ::testing::Test
{
protected:
    // The samples are loaded before the window exists, so the views have a document to show from
    // the start. If creation fails, the ASSERT keeps the test body from running.
    void SetUp() override
    {
        frame.m_Doc.LoadSamples();
        ASSERT_TRUE(frame.CreateWorkbench(1000, 700));
        Pump();
    }
    // The window goes while the frame object is still alive, and the pump then takes what is left
    // in the queue so that the next test does not receive it.
    void TearDown() override
    {
        frame.DestroyWindow();
        Pump();
    }
    // PeekMessage does not wait as GetMessage would, so the loop ends as soon as the queue is
    // empty.
    static void Pump()
    {
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
    }
    CWorkbenchFrame frame;
};

TEST_F(WorkbenchFrameTest, UnitSwitchChangesChartGridAndReportTogether)
{
    frame.SelectDataSet(1); // blow counts against depth
    // Point k, from 0, stands in grid row k + 2, with X in column 2 and Y in column 3. In the
    // report it stands in row k + 3, because names and units take two rows, with X in column 1 and
    // Y in column 2. The fourth point is thus grid row 5 and report row 6.
    EXPECT_EQ(std::string(frame.GetChartView().m_Chart.GetYlabel().m_strText), "Depth [m]");
    EXPECT_EQ(std::string(frame.GetGrid().GetText(1, 3, FALSE)), "Depth [m]");
    EXPECT_EQ(std::string(frame.GetTable().GetText(2, 2, FALSE)), "m");
    const double siMax = frame.GetChartView().m_Chart.GetYMax();

    frame.SetUnitSystem(1);
    EXPECT_EQ(std::string(frame.GetChartView().m_Chart.GetYlabel().m_strText), "Depth [ft]");
    EXPECT_EQ(std::string(frame.GetGrid().GetText(1, 3, FALSE)), "Depth [ft]");
    EXPECT_EQ(std::string(frame.GetTable().GetText(2, 2, FALSE)), "ft");
    // Feet are 3.28084 times the metres, but an axis end need not grow by exactly that; 2.5 leaves
    // room for it.
    EXPECT_GT(frame.GetChartView().m_Chart.GetYMax(), 2.5 * siMax); // rescaled for feet
    // The fourth depth, 6 m, in feet everywhere.
    EXPECT_EQ(std::string(frame.GetGrid().GetText(5, 3, FALSE)), "19.685 ");
    // The blank after the number is part of the cell text, so the comparison has to include it.
    EXPECT_EQ(std::string(frame.GetTable().GetText(6, 2, FALSE)), "19.685 ");
    // The chart holds converted values, not metres with a converted label: 6 * 3.28084 = 19.68504.
    EXPECT_NEAR(frame.GetChartView().m_Chart.GetDataSerialAt(0)->GetYData()[3], 19.68504, 1e-4);
}

TEST_F(WorkbenchFrameTest, EditingACellMovesThePoint)
{
    frame.SelectDataSet(1);
    frame.GetGrid().SetText(3, 2, "17"); // the second blow count, typed
    // SyncFromGrid carries the typed text into the document and on to the chart and the report.
    // Grid row 3 is point 1, hence index 1 in the chart and row 4 in the report.
    ASSERT_TRUE(frame.SyncFromGrid());
    EXPECT_DOUBLE_EQ(frame.GetChartView().m_Chart.GetDataSerialAt(0)->GetXData()[1], 17.0);
    EXPECT_EQ(std::string(frame.GetTable().GetText(4, 1, FALSE)), "17 ");
    double v = 0.0;
    frame.m_Doc.GetCurrent()->GetValue(1, 0, 0, v);
    EXPECT_DOUBLE_EQ(v, 17.0);
    // Text that is no number leaves the value alone.
    frame.GetGrid().SetText(3, 2, "seventeen");
    // The result is false because no value was taken over, and the document must still hold the 17
    // from the first edit.
    EXPECT_FALSE(frame.SyncFromGrid());
    frame.m_Doc.GetCurrent()->GetValue(1, 0, 0, v);
    EXPECT_DOUBLE_EQ(v, 17.0);
}

TEST_F(WorkbenchFrameTest, KeysSwitchUnitsSetsAndAddRows)
{
    // A key message does not say whether Ctrl or Shift is held; that is read from the keyboard
    // state, where the high bit, 0x80, means down.
    auto setKey = [](int vk, bool down) {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[vk] = down ? 0x80 : 0;
        ::SetKeyboardState(state);
    };
    auto key = [&](UINT vk, bool ctrl, bool shift = false) {
        if (ctrl)
            setKey(VK_CONTROL, true);
        if (shift)
            setKey(VK_SHIFT, true);
        MSG m{};
        m.hwnd = frame.GetChartView().m_hWnd;
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        // The message is offered to the chart view and its parents up to the frame and is not
        // dispatched, so the result says whether one of them took the key as a shortcut.
        const BOOL taken = CWnd::WalkPreTranslateTree(frame.m_hWnd, &m);
        // Both keys are released even if they were not pressed, so no modifier leaks into the next
        // call or test.
        setKey(VK_CONTROL, false);
        setKey(VK_SHIFT, false);
        return taken;
    };
    // Ctrl with a digit selects the system one below it, so '2' gives index 1.
    EXPECT_TRUE(key('2', true));
    EXPECT_EQ(frame.m_Doc.m_nUnitSystem, 1);
    EXPECT_TRUE(key(VK_TAB, true));
    EXPECT_EQ(frame.m_Doc.m_nCurrent, 1);
    // Shift turns the direction: Ctrl+Tab went from set 0 to 1, and this goes back to 0. Going
    // back once more, with Ctrl+Page Up, must end at 2, the last of three.
    EXPECT_TRUE(key(VK_TAB, true, true));
    EXPECT_EQ(frame.m_Doc.m_nCurrent, 0);
    EXPECT_TRUE(key(VK_PRIOR, true)); // wraps round to the last set
    EXPECT_EQ(frame.m_Doc.m_nCurrent, 2);
    const int rows = frame.m_Doc.GetCurrent()->GetRowCount();
    EXPECT_TRUE(key('N', true));
    EXPECT_EQ(frame.m_Doc.GetCurrent()->GetRowCount(), rows + 1);
    EXPECT_EQ(frame.GetChartView().m_Chart.GetDataSerialAt(0)->GetCount(), rows + 1);
    // The grid has one title row besides the points: rows + 1 points and the title make rows + 2.
    EXPECT_EQ(frame.GetGrid().GetRows(), rows + 2);
    EXPECT_FALSE(key('2', false)); // a plain digit is the grid's
}

TEST_F(WorkbenchFrameTest, EveryDataSetHasATab)
{
    CTabCtrl& tabs = frame.GetTabs();
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    frame.SelectDataSet(2);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // A click on a tab tells the frame, which shows that set.
    tabs.SetCurSel(1);
    NMHDR hdr{tabs.m_hWnd, static_cast<UINT_PTR>(tabs.GetDlgCtrlID()), TCN_SELCHANGE};
    frame.SendMessage(WM_NOTIFY, static_cast<WPARAM>(hdr.idFrom), reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(frame.m_Doc.m_nCurrent, 1);
    EXPECT_EQ(std::string(frame.GetChartView().m_Chart.GetTitle().m_strText),
              "SPT blow counts, borehole BH-07");
}

TEST_F(WorkbenchFrameTest, MenuCommandsReachTheViewsAndTheFiles)
{
    ASSERT_NE(frame.GetMenu(), nullptr);
    EXPECT_EQ(frame.GetMenu()->GetMenuItemCount(), 4u);
    frame.SendMessage(WM_COMMAND, CWorkbenchFrame::ID_UNITS_METRIC);
    EXPECT_EQ(frame.m_Doc.m_nUnitSystem, 2);
    CMenu* units = frame.GetMenu()->GetSubMenu(2);
    ASSERT_NE(units, nullptr);
    // One system is checked at a time: choosing METRIC must also take the mark off SI.
    EXPECT_NE(units->GetMenuState(CWorkbenchFrame::ID_UNITS_METRIC, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(units->GetMenuState(CWorkbenchFrame::ID_UNITS_SI, MF_BYCOMMAND) & MF_CHECKED, 0u);

    const fs::path dir = fs::temp_directory_path() / ("wb-menu-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    frame.m_strOutFolder = dir.string();
    // The first set is still selected, and its files are named load-test. The names are fixed here
    // because the messages are compared with the full path.
    const struct
    {
        UINT id;
        const char* file;
    } files[] = {{CWorkbenchFrame::ID_FILE_SAVE_PNG, "load-test-chart.png"},
                 {CWorkbenchFrame::ID_FILE_SAVE_PDF, "load-test-chart.pdf"},
                 {CWorkbenchFrame::ID_FILE_EXPORT_CSV, "load-test-report.csv"},
                 {CWorkbenchFrame::ID_FILE_PRINT_REPORT, "load-test-report.pdf"},
                 {CWorkbenchFrame::ID_FILE_SAVE_DOC, "load-test.vrk"}};
    for (const auto& f : files) {
        // SendMessage returns only after the handler has run, so the file and the message can be
        // checked at once.
        frame.SendMessage(WM_COMMAND, f.id);
        EXPECT_TRUE(fs::exists(dir / f.file)) << f.file << ": " << frame.m_strLastMessage;
        EXPECT_EQ(frame.m_strLastMessage, "Wrote " + (dir / f.file).string());
    }
    // The saved document opens again with the unit system it was saved in.
    CWorkbenchDoc back;
    std::string error;
    ASSERT_TRUE(back.Open((dir / "load-test.vrk").string(), error)) << error;
    EXPECT_EQ(back.m_nUnitSystem, 2);
    // A folder that does not exist makes the save fail, and the failure has to reach the message
    // instead of a "Wrote" line.
    frame.m_strOutFolder = "/nonexistent-folder";
    frame.SendMessage(WM_COMMAND, CWorkbenchFrame::ID_FILE_SAVE_SVG);
    EXPECT_NE(frame.m_strLastMessage.find("cannot write"), std::string::npos)
        << frame.m_strLastMessage;
    fs::remove_all(dir);
}

TEST_F(WorkbenchFrameTest, ChartMenuCopiesTheData)
{
    CChartWnd& chart = frame.GetChartView();
    ASSERT_TRUE(chart.RunCommand(CChartWnd::ID_CHART_COPY_DATA));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    // The clipboard keeps ownership of the handle, so it is not freed here, and the text is copied
    // out before the clipboard is closed.
    const std::string text(static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
    ::CloseClipboard();
    // The text is tab-separated, names first and then a line for each point. Only the start is
    // compared, up to the second X value, 250.
    EXPECT_EQ(text.rfind("X\tMeasured\n0\t0\n250\t", 0), 0u) << text.substr(0, 40);
    // An unknown command id has to be refused, so the caller can tell it was not handled.
    EXPECT_FALSE(chart.RunCommand(0xFFFF));
    // "Chart Properties...": headless, nobody answers the sheet, which ends cancelled and
    // leaves the chart as it was.
    const double before = chart.m_Chart.GetYMax();
    EXPECT_TRUE(chart.RunCommand(CChartWnd::ID_CHART_PROPERTIES));
    EXPECT_EQ(chart.m_Chart.GetYMax(), before);
    // The same sheet is reached through the frame's menu, and it must leave the chart alone there
    // too.
    frame.SendMessage(WM_COMMAND, CWorkbenchFrame::ID_VIEW_PROPERTIES);
    EXPECT_EQ(chart.m_Chart.GetYMax(), before);
    // "Save as" without a folder asks for a name; nobody answers headless: nothing written.
    const CString status = chart.GetStatusText();
    EXPECT_TRUE(chart.RunCommand(CChartWnd::ID_CHART_SAVE_PNG));
    EXPECT_EQ(std::string(chart.GetStatusText()), std::string(status));
    // With a folder it writes there.
    chart.m_strSaveFolder = ::testing::TempDir();
    EXPECT_TRUE(chart.RunCommand(CChartWnd::ID_CHART_SAVE_SVG));
    EXPECT_TRUE(fs::exists(fs::path(::testing::TempDir()) / "chart.svg")) << chart.GetStatusText();
    fs::remove(fs::path(::testing::TempDir()) / "chart.svg");
}

TEST(WorkbenchProgram, RenderWritesEveryViewAndExitsZero)
{
    const fs::path dir = fs::temp_directory_path() / ("wb-render-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string out = (dir / "out.txt").string();
    // The folder must exist before the command runs, because the shell opens out.txt in it before
    // it starts the program.
    fs::create_directories(dir);
    const std::string program = std::string(VRK07_BINARY_DIR) + "/vrk07-workbench";
    if (!fs::exists(program))
        GTEST_SKIP() << "built without the host programs";
    const std::string cmd =
        "'" + program + "' --render '" + dir.string() + "/views' --units ENGLISH > '" + out + "'";
    const int raw = std::system(cmd.c_str());
    // WEXITSTATUS means something only after a normal exit, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream listing(out);
    std::string line;
    int files = 0;
    // The program prints the path of each file it wrote, one to a line, so counting lines counts
    // files and each path can be checked on disk.
    while (std::getline(listing, line)) {
        ++files;
        ASSERT_TRUE(fs::exists(line)) << line;
        EXPECT_GT(fs::file_size(line), 100u) << line;
    }
    // Per set: chart PNG, SVG, PDF; report PDF, PNG, SVG, text, CSV; and the whole window.
    EXPECT_EQ(files, 3 * 8 + 1);
    std::ifstream csv(dir / "views" / "blow-counts-report.csv");
    std::string header, units;
    // The first line of the report holds the names and the second the units, which must show ft
    // because the run asked for ENGLISH.
    std::getline(csv, header);
    std::getline(csv, units);
    EXPECT_NE(units.find("ft"), std::string::npos) << units;
    fs::remove_all(dir);
}

} // namespace
