// The dialog demo run headless: its script fills in the dialog and both pages of the sheet
// through the menu, and the values that come back are the ones it typed and clicked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(DialogDemo, AScriptedSessionExchangesWhatItTypedAndWritesEachState)
{
    namespace fs = std::filesystem;
    if (!fs::exists(VRK07_BINARY_DIR "/dialog_demo"))
        GTEST_SKIP() << "the dialog_demo program is not built";
    fs::path out = fs::temp_directory_path() / "vrk07-dialog-demo";
    fs::remove_all(out);
    fs::create_directories(out);
    std::string cmd =
        "VRK07_SCREEN=headless " VRK07_BINARY_DIR "/dialog_demo " + out.string() + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        text += buf;
    int status = ::pclose(p);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("dialog=1 Pipe 3 size=8 line=1 smooth=0 color=3 unit=METRIC font=Courier"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("sheet=1 width=40 smooth=0 title=Pressure bold=0"), std::string::npos)
        << text;
    for (const char* f :
         {"frame", "menu", "dialog", "combo", "font", "filled", "sheet_line", "sheet_text"}) {
        fs::path png = out / (std::string("dialog_demo_") + f + ".png");
        EXPECT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0u, 500u) << png;
    }
}

} // namespace
