// The workbench live on an X server of its own with the SDL screen, driven by xdotool: open
// the Units menu from the keyboard and choose ENGLISH, click a grid cell and type a new value,
// switch to METRIC with Ctrl+3. Each step waits for the program's line saying it was done,
// and the pictures it takes then show the chart, the grid and the report changing together.
// Skipped, with the reason, where Xvfb, xdotool or the program is missing.
#include "support/LiveSession.h"

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The last "shot PATH" line before the line holding what.
std::string ShotBefore(const std::string& output, const std::string& what)
{
    const std::size_t at = output.find(what);
    const std::size_t shot = output.rfind("shot ", at);
    if (at == std::string::npos || shot == std::string::npos)
        return std::string();
    const std::size_t end = output.find('\n', shot);
    return output.substr(shot + 5, end - shot - 5);
}

// How many pixels of the two pictures differ inside a rectangle.
int Differing(const std::string& a, const std::string& b, const CRect& r)
{
    CBitmap pa, pb;
    if (!pa.Load(a.c_str()) || !pb.Load(b.c_str()))
        return -1;
    CDC da, db;
    da.CreateCompatibleDC(nullptr);
    db.CreateCompatibleDC(nullptr);
    CBitmap* oa = da.SelectObject(&pa);
    CBitmap* ob = db.SelectObject(&pb);
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            n += da.GetPixel(x, y) != db.GetPixel(x, y);
    da.SelectObject(oa);
    db.SelectObject(ob);
    return n;
}

TEST(WorkbenchXvfbTest, MenuGridEditAndUnitSwitchLive)
{
    if (!live::OnPath("Xvfb") || !live::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string program = std::string(VRK07_BINARY_DIR) + "/vrk07-workbench";
    if (!fs::exists(program))
        GTEST_SKIP() << "the workbench is not built";
    live::XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";
    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_workbench_xvfb_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    live::Program app(x, {program, "--echo", "--shots", dir.string()}, dir);
    ASSERT_TRUE(app.Started());
    auto why = [&](const std::string& what) {
        return what + "\nout: " + app.Output() + "\nerr: " + app.Errors();
    };

    ASSERT_TRUE(app.WaitForLine("ready", 30s)) << why("the workbench did not get ready");
    int cx = 0, cy = 0;
    const std::string first = app.Output();
    ASSERT_EQ(std::sscanf(first.c_str() + first.find("cell="), "cell=%d,%d", &cx, &cy), 2) << first;
    const std::string window = x.FindWindow("VRK07 workbench");
    ASSERT_FALSE(window.empty()) << why("the window did not appear");
    x.Run("windowfocus --sync " + window);

    // Units > ENGLISH from the keyboard: Alt+U opens the menu, E chooses by its mnemonic. A
    // freshly mapped window may miss the first keys: try again until the program answers.
    bool english = false;
    for (int i = 0; i < 10 && !english; ++i) {
        x.Run("key --window " + window + " alt+u");
        x.Run("key --window " + window + " e");
        english = app.WaitForLine("units ENGLISH", 1500ms);
    }
    ASSERT_TRUE(english) << why("the Units menu did not switch to ENGLISH");

    // A click on the cell of row 3, column 2 (the second load), then a new value and Enter.
    bool selected = false;
    for (int i = 0; i < 10 && !selected; ++i) {
        x.Run("mousemove --window " + window + " " + std::to_string(cx) + " " + std::to_string(cy) +
              " click 1");
        selected = app.WaitForLine("selected 3,2", 1500ms);
    }
    ASSERT_TRUE(selected) << why("the click did not select the cell");
    // The first key opens the editor; the rest go into it once it is open.
    x.Run("key --window " + window + " 9");
    std::this_thread::yield();
    x.Run("type --window " + window + " --delay 40 00");
    x.Run("key --window " + window + " Return");
    ASSERT_TRUE(app.WaitForLine("edited", 15s)) << why("the typed value did not reach the chart");

    // Ctrl+3: METRIC.
    x.Run("key --window " + window + " ctrl+3");
    ASSERT_TRUE(app.WaitForLine("units METRIC", 15s)) << why("Ctrl+3 did not switch to METRIC");

    // The pictures: the chart (left), the grid (top right) and the report (bottom right) all
    // changed between the first picture and the one after the switch to ENGLISH.
    const std::string output = app.Output();
    const std::string ready = ShotBefore(output, "ready");
    const std::string afterEnglish = ShotBefore(output, "units ENGLISH");
    const std::string afterEdit = ShotBefore(output, "edited");
    ASSERT_FALSE(ready.empty() || afterEnglish.empty() || afterEdit.empty()) << output;
    const CRect chart(20, 40, 700, 700), grid(740, 30, 1180, 340), report(740, 400, 1180, 740);
    EXPECT_GT(Differing(ready, afterEnglish, chart), 20) << "chart";
    EXPECT_GT(Differing(ready, afterEnglish, grid), 20) << "grid";
    EXPECT_GT(Differing(ready, afterEnglish, report), 20) << "report";
    EXPECT_GT(Differing(afterEnglish, afterEdit, chart), 0) << "the edited point moved";

    app.Kill();
    fs::remove_all(dir);
}

} // namespace
