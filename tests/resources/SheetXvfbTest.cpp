// The chart property sheet live on an X server of its own (Xvfb) with the SDL screen, driven
// by xdotool: a double-click on the chart opens the sheet, Enter confirms it, a second sheet is
// left with Escape. Every step waits for the program's report or for the sheet's window.
// Skipped, with the reason, where Xvfb, xdotool or the program is missing or the server
// cannot start.
#include "support/LiveSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SheetXvfbTest, DoubleClickOpensTheSheetEnterAppliesEscapeCancels)
{
    if (!live::OnPath("Xvfb") || !live::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string program = std::string(VRK07_BINARY_DIR) + "/chart_sheet";
    if (!fs::exists(program))
        GTEST_SKIP() << "the chart_sheet program is not built (" << program << ")";
    live::XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_sheet_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    live::Program app(x, {program, dir.string()}, dir);
    ASSERT_TRUE(app.Started());
    auto fail = [&](const std::string& why) {
        app.Kill();
        return why + "\nout: " + app.Output() + "\nerr: " + app.Errors();
    };
    if (!app.WaitForLine("ready", 20s))
        FAIL() << fail("the program did not get ready");
    int cx = 0, cy = 0;
    const std::string text = app.Output();
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("at="), "at=%d,%d", &cx, &cy), 2);

    const std::string window = x.FindWindow("VRK07 chart sheet");
    if (window.empty())
        FAIL() << fail("the chart window did not appear");
    const std::string at = std::to_string(cx) + " " + std::to_string(cy);

    struct Round
    {
        const char* key;
        const char* report;
    };
    for (const Round& r : {Round{"Return", "result=1"}, Round{"Escape", "result=0"}}) {
        SCOPED_TRACE(r.key);
        // Each round looks only at the output that comes after it starts.
        const size_t mark = app.Output().size();
        x.Run("windowfocus --sync " + window);
        // A freshly mapped window may miss its first clicks, and a loaded machine may space
        // two clicks beyond a double-click: double-click again until the sheet says it is up.
        bool up = false;
        for (int i = 0; i < 10 && !up; ++i) {
            x.Run("mousemove --window " + window + " " + at + " click --repeat 2 --delay 60 1");
            up = app.WaitForLine("sheet up", 5s, mark);
        }
        const std::string sheet = up ? x.FindWindow("Chart Properties") : std::string();
        if (sheet.empty())
            FAIL() << fail("a double-click did not open the sheet");
        x.Run("windowfocus --sync " + sheet);
        x.Run(std::string("key ") + r.key);
        if (!app.WaitForLine(r.report, 10s, mark))
            FAIL() << fail(std::string(r.key) + " did not close the sheet as expected");
    }
    app.Kill();
    fs::remove_all(dir);
}

} // namespace
