// The ui_demo program live on an X server of its own (Xvfb) with the SDL screen, driven by
// xdotool: a click into the edit control, typed text, two presses on the view's down arrow,
// Ctrl+Q. Every step waits for the program's word that it is ready ("ready" after its first
// paint) or has handled the previous input ("ack ..."), with a time limit: no fixed sleeps, so
// a busy machine makes it slower, not wrong. Skipped, with the reason, where Xvfb, xdotool or
// the program is missing or the server cannot start.
#include "support/LiveSession.h"

#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(XvfbTest, TheDemoRunsLiveAndAnswersRealInput)
{
    if (!live::OnPath("Xvfb") || !live::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/vrk setup installs both)";
    const std::string demo = std::string(VRK07_BINARY_DIR) + "/ui_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the ui_demo program is not built (" << demo << ")";
    live::XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    const fs::path dir = fs::temp_directory_path() / ("vrk07_xvfb_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    live::Program app(x, {demo, dir.string()}, dir);
    ASSERT_TRUE(app.Started());
    auto why = [&](const std::string& what) {
        return what + "; output: " + app.Output() + " stderr: " + app.Errors();
    };
    ASSERT_TRUE(app.WaitForLine("ready", 30s)) << why("the demo never said it was ready");
    const std::string window = x.FindWindow("VRK07 UI demo", 30s);
    ASSERT_FALSE(window.empty()) << why("the demo window did not appear");
    // Each input, then the program's acknowledgement of it (only output after the input
    // counts).
    auto step = [&](const std::string& args, const std::string& ack) {
        const size_t mark = app.Output().size();
        x.Run(args);
        return app.WaitForLine("ack " + ack, 30s, mark);
    };
    x.Run("windowfocus --sync " + window);
    // The edit control sits at the top of the right half of the 640 x 420 client area.
    ASSERT_TRUE(step("mousemove --sync --window " + window + " 340 20 click 1", "focus edit"))
        << why("the click into the edit control was not acknowledged");
    std::string typed;
    for (char c : std::string("abc")) {
        typed += c;
        ASSERT_TRUE(step(std::string("type ") + c, "change text=" + typed + "\n"))
            << why("typing '" + typed + "' was not acknowledged");
    }
    // The view's down arrow: the view spans (10, 10)-(320, 410) with a border. No --sync: it
    // waits for the pointer to move, which it does not the second time (xdotool gives up only
    // after many seconds); the server keeps the move and the click in order anyway.
    for (int pos : {20, 40}) {
        ASSERT_TRUE(step("mousemove --window " + window + " 311 385 click 1",
                         "scrolled vscroll=" + std::to_string(pos) + "\n"))
            << why("the press on the down arrow was not acknowledged");
    }
    x.Run("key ctrl+q");
    const int status = app.Wait(30000ms);
    const std::string summary = app.Output();
    EXPECT_EQ(status, 0) << app.Errors();
    EXPECT_NE(summary.find("text=abc changes=3 vscroll=40"), std::string::npos) << summary;
    auto shot = vrk::gdi::ImageSurface::LoadPng((dir / "ui_demo_live.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 640);
    EXPECT_EQ(shot->Height(), 420);
    // The typed text shows in the edit control: dark pixels near its left end.
    int dark = 0;
    for (int y = 12; y < 32; ++y)
        for (int x = 330; x < 360; ++x)
            dark += GetRValue(shot->GetPixel(x, y)) < 100 && GetGValue(shot->GetPixel(x, y)) < 100;
    EXPECT_GT(dark, 5);
    fs::remove_all(dir);
}

TEST(XvfbTest, AskingForSdlWithoutADisplayFallsBackToHeadless)
{
    const std::string demo = std::string(VRK07_BINARY_DIR) + "/ui_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the ui_demo program is not built (" << demo << ")";
    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_nodisplay_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const pid_t app = live::Spawn({demo, dir.string()}, {"DISPLAY=:98765", "VRK07_SCREEN=sdl"},
                                  (dir / "out.txt").string(), (dir / "err.txt").string());
    ASSERT_GT(app, 0);
    EXPECT_EQ(live::WaitFor(app, 10000ms), 0); // it never waits for input that cannot come
    EXPECT_NE(live::ReadFile(dir / "err.txt").find("running headless"), std::string::npos);
    EXPECT_NE(live::ReadFile(dir / "out.txt").find("text= changes=0"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
