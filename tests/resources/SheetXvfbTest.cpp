// The chart property sheet live on an X server of its own (Xvfb) with the SDL screen, driven
// by xdotool: a double-click on the chart opens the sheet, Enter confirms it, a second sheet is
// left with Escape. Every step waits for the program's report or for the sheet's window.
// Skipped, with the reason, where Xvfb, xdotool or the program is missing or the server
// cannot start.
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

std::string FindWindow(const std::string& xdo, const std::string& name)
{
    std::string window;
    for (int i = 0; i < 200 && window.empty(); ++i) {
        if (FILE* p = ::popen(
                (xdo + "search --onlyvisible --name '" + name + "' 2>/dev/null").c_str(), "r")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, p))
                window = std::string(buf, std::strcspn(buf, "\n"));
            ::pclose(p);
        }
        if (window.empty())
            std::this_thread::sleep_for(50ms);
    }
    return window;
}

TEST(SheetXvfbTest, DoubleClickOpensTheSheetEnterAppliesEscapeCancels)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const std::string program = std::string(VRK07_BINARY_DIR) + "/chart_sheet";
    if (!fs::exists(program))
        GTEST_SKIP() << "the chart_sheet program is not built (" << program << ")";
    XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_sheet_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.txt";
    const pid_t app = Spawn({program, dir.string()},
                            {"DISPLAY=" + x.Display(), "VRK07_SCREEN=sdl", "SDL_VIDEODRIVER=x11"},
                            out.string(), (dir / "err.txt").string());
    ASSERT_GT(app, 0);
    auto fail = [&](const std::string& why) {
        ::kill(app, SIGKILL);
        WaitFor(app, 2000ms);
        return why + "\nout: " + ReadFile(out) + "\nerr: " + ReadFile(dir / "err.txt");
    };
    if (!WaitForLine(out, "ready", 20s))
        FAIL() << fail("the program did not get ready");
    int cx = 0, cy = 0;
    const std::string text = ReadFile(out);
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("at="), "at=%d,%d", &cx, &cy), 2);

    const std::string xdo = "DISPLAY=" + x.Display() + " xdotool ";
    const std::string window = FindWindow(xdo, "VRK07 chart sheet");
    if (window.empty())
        FAIL() << fail("the chart window did not appear");
    auto run = [&](const std::string& args) {
        (void)std::system((xdo + args + " >/dev/null 2>&1").c_str());
    };
    const std::string at = std::to_string(cx) + " " + std::to_string(cy);

    struct Round
    {
        const char* key;
        const char* report;
    };
    for (const Round& r : {Round{"Return", "result=1"}, Round{"Escape", "result=0"}}) {
        SCOPED_TRACE(r.key);
        run("windowfocus --sync " + window);
        // A freshly mapped window may miss its first clicks, and a loaded machine may space
        // two clicks beyond a double-click: double-click again until the sheet says it is up.
        bool up = false;
        for (int i = 0; i < 10 && !up; ++i) {
            run("mousemove --window " + window + " " + at + " click --repeat 2 --delay 60 1");
            up = WaitForLine(out, "sheet up", 5s);
        }
        const std::string sheet = up ? FindWindow(xdo, "Chart Properties") : std::string();
        if (sheet.empty())
            FAIL() << fail("a double-click did not open the sheet");
        run("windowfocus --sync " + sheet);
        run(std::string("key ") + r.key);
        if (!WaitForLine(out, r.report, 10s))
            FAIL() << fail(std::string(r.key) + " did not close the sheet as expected");
        const std::string before = ReadFile(out);
        ASSERT_NE(before.find(r.report), std::string::npos);
        // The next round looks for its own report only.
        std::ofstream(out, std::ios::trunc).close();
    }
    ::kill(app, SIGTERM);
    WaitFor(app, 5000ms);
    fs::remove_all(dir);
}

} // namespace
