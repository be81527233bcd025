// The grid demo live on an X server of its own (Xvfb) with the SDL screen, driven by xdotool:
// a click on a cell, "2*3.5" typed into it at once, Enter, Ctrl+Q. Every step waits for the
// demo to report what it did. Skipped, with the reason, where Xvfb, xdotool or the program is
// missing or the server cannot start.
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

TEST(GridXvfbTest, ClickTypeAndEnterLive)
{
    if (!live::OnPath("Xvfb") || !live::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string demo = std::string(VRK07_BINARY_DIR) + "/grid_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the grid_demo program is not built (" << demo << ")";
    live::XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_grid_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    live::Program app(x, {demo, dir.string()}, dir);
    ASSERT_TRUE(app.Started());
    auto fail = [&](const std::string& why) {
        app.Kill();
        return why + "\nout: " + app.Output() + "\nerr: " + app.Errors();
    };
    if (!app.WaitForLine("ready", 20s))
        FAIL() << fail("the demo did not get ready");
    int cx = 0, cy = 0;
    const std::string text = app.Output();
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("at="), "at=%d,%d", &cx, &cy), 2);

    const std::string window = x.FindWindow("VRK07 grid demo");
    if (window.empty())
        FAIL() << fail("the demo window did not appear");

    x.Run("windowfocus --sync " + window);
    // A freshly mapped window may miss its first click: click again (slower than a double-click)
    // until the demo reports the selection.
    bool selected = false;
    for (int i = 0; i < 10 && !selected; ++i) {
        x.Run("mousemove --window " + window + " " + std::to_string(cx) + " " + std::to_string(cy) +
              " click 1");
        selected = app.WaitForLine("SELECTED 5,4", 1000ms);
    }
    if (!selected)
        FAIL() << fail("the click did not select the cell");
    // Typed without pauses: the keys behind the one that opens the editor reach it too.
    x.Run("type --delay 0 '2*3.5'");
    if (!app.WaitForLine("TEXTCHANGED 5,4", 10s))
        FAIL() << fail("typing did not open the editor");
    x.Run("key Return");
    if (!app.WaitForLine("closed 5,4 text=7.0", 10s))
        FAIL() << fail("Enter did not close the editor with the result");
    x.Run("key ctrl+q");
    const int status = app.Wait(10000ms);
    EXPECT_EQ(status, 0) << app.Errors();
    EXPECT_NE(app.Output().find("current=5,4 text=7.0"), std::string::npos) << app.Output();
    fs::remove_all(dir);
}

} // namespace
