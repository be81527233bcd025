// The grid demo live on an X server of its own (Xvfb) with the SDL screen, driven by xdotool:
// a click on a cell, "2*3.5" typed into it at once, Enter, Ctrl+Q. Every step waits for the
// demo to report what it did. Skipped, with the reason, where Xvfb, xdotool or the program is
// missing or the server cannot start.
#include "support/LiveSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using live::OnPath;
using live::ReadFile;
using live::Spawn;
using live::WaitFor;
using live::WaitForLine;
using live::XServer;

TEST(GridXvfbTest, ClickTypeAndEnterLive)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string demo = std::string(VRK07_BINARY_DIR) + "/grid_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the grid_demo program is not built (" << demo << ")";
    XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_grid_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.txt";
    const pid_t app = Spawn({demo, dir.string()},
                            {"DISPLAY=" + x.Display(), "VRK07_SCREEN=sdl", "SDL_VIDEODRIVER=x11"},
                            out.string(), (dir / "err.txt").string());
    ASSERT_GT(app, 0);
    auto fail = [&](const std::string& why) {
        ::kill(app, SIGKILL);
        WaitFor(app, 2000ms);
        return why + "\nout: " + ReadFile(out) + "\nerr: " + ReadFile(dir / "err.txt");
    };
    if (!WaitForLine(out, "ready", 20s))
        FAIL() << fail("the demo did not get ready");
    int cx = 0, cy = 0;
    const std::string text = ReadFile(out);
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("at="), "at=%d,%d", &cx, &cy), 2);

    const std::string xdo = "DISPLAY=" + x.Display() + " xdotool ";
    std::string window;
    for (int i = 0; i < 200 && window.empty(); ++i) {
        if (FILE* p = ::popen(
                (xdo + "search --onlyvisible --name 'VRK07 grid demo' 2>/dev/null").c_str(), "r")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, p))
                window = std::string(buf, std::strcspn(buf, "\n"));
            ::pclose(p);
        }
        if (window.empty())
            std::this_thread::sleep_for(50ms);
    }
    if (window.empty())
        FAIL() << fail("the demo window did not appear");
    auto run = [&](const std::string& args) {
        (void)std::system((xdo + args + " >/dev/null 2>&1").c_str());
    };

    run("windowfocus --sync " + window);
    // A freshly mapped window may miss its first click: click again (slower than a double-click)
    // until the demo reports the selection.
    bool selected = false;
    for (int i = 0; i < 10 && !selected; ++i) {
        run("mousemove --window " + window + " " + std::to_string(cx) + " " + std::to_string(cy) +
            " click 1");
        selected = WaitForLine(out, "SELECTED 5,4", 1000ms);
    }
    if (!selected)
        FAIL() << fail("the click did not select the cell");
    // Typed without pauses: the keys behind the one that opens the editor reach it too.
    run("type --delay 0 '2*3.5'");
    if (!WaitForLine(out, "TEXTCHANGED 5,4", 10s))
        FAIL() << fail("typing did not open the editor");
    run("key Return");
    if (!WaitForLine(out, "closed 5,4 text=7.0", 10s))
        FAIL() << fail("Enter did not close the editor with the result");
    run("key ctrl+q");
    const int status = WaitFor(app, 10000ms);
    EXPECT_EQ(status, 0) << ReadFile(dir / "err.txt");
    EXPECT_NE(ReadFile(out).find("current=5,4 text=7.0"), std::string::npos) << ReadFile(out);
    fs::remove_all(dir);
}

} // namespace
