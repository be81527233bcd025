// The dialog demo live on an X server of its own (Xvfb) with the SDL screen, driven by
// xdotool through its menu and dialog: Alt+F opens the menu (drawn inside the frame), Enter
// opens the dialog, typed text replaces the name, Enter presses OK, and Alt+F, X leaves.
// Every step waits for the program's "ready" or "ack ..." line, with a time limit: no sleeps.

#include "support/LiveSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DialogDemoXvfb, MenuDialogAndOkLive)
{
    if (!live::OnPath("Xvfb") || !live::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/vrk setup installs both)";
    const std::string demo = std::string(VRK07_BINARY_DIR) + "/dialog_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the dialog_demo program is not built (" << demo << ")";
    live::XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";
    const fs::path dir =
        fs::temp_directory_path() / ("vrk07_dialog_xvfb_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    live::Program app(x, {demo, dir.string()}, dir);
    ASSERT_TRUE(app.Started());
    auto why = [&](const std::string& what) {
        return what + "; output: " + app.Output() + " stderr: " + app.Errors();
    };
    ASSERT_TRUE(app.WaitForLine("ready", 30s)) << why("the demo never said it was ready");
    const std::string window = x.FindWindow("VRK07 dialog demo", 30s);
    ASSERT_FALSE(window.empty()) << why("the demo window did not appear");
    x.Run("windowfocus --sync " + window);
    // Each input, then the program's acknowledgement of it (only output after the input
    // counts).
    auto step = [&](const std::string& args, const std::string& ack) {
        const size_t mark = app.Output().size();
        x.Run(args);
        return app.WaitForLine("ack " + ack + "\n", 30s, mark);
    };
    ASSERT_TRUE(step("key alt+f", "menu 0")) << why("Alt+F did not open the File menu");
    ASSERT_TRUE(step("key Return", "dialog"))
        << why("Enter on the first item did not open the dialog");
    ASSERT_TRUE(step("type Z", "name=Z"))
        << why("typing into the selected name was not acknowledged");
    ASSERT_TRUE(
        step("key Return", "closed 1 Z size=6 line=0 smooth=1 color=1 unit=SI font=Helvetica"))
        << why("OK did not bring the typed name back");
    // Without a window manager nobody gives the frame the keyboard back when the dialog goes.
    x.Run("windowfocus --sync " + window);
    ASSERT_TRUE(step("key alt+f", "menu 0")) << why("the menu did not open a second time");
    x.Run("key x");
    const int status = app.Wait(30000ms);
    EXPECT_EQ(status, 0) << app.Errors();
    EXPECT_NE(app.Output().find("bye 1 Z size=6"), std::string::npos) << app.Output();
    fs::remove_all(dir);
}

} // namespace
