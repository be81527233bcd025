// The ui_demo program live on an X server of its own (Xvfb) with the SDL screen, driven by
// xdotool: a click into the edit control, typed text, two presses on the view's down arrow,
// Ctrl+Q. Every step waits for the program's word that it is ready ("ready" after its first
// paint) or has handled the previous input ("ack ..."), with a time limit: no fixed sleeps, so
// a busy machine makes it slower, not wrong. Skipped, with the reason, where Xvfb, xdotool or
// the program is missing or the server cannot start.
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const char* tool)
{
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Starts a program with extra environment entries and stdout/stderr to files.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out, const std::string& err)
{
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        envStrings.emplace_back(*e);
    for (const std::string& e : env)
        envStrings.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for a child up to a limit; its exit status, or -1 if it had to be killed.
int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::string Shell(const std::string& cmd)
{
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until the program's output holds the line, the program ends, or the limit passes.
bool WaitForLine(const fs::path& out, const std::string& line, pid_t app,
                 std::chrono::milliseconds limit = 30000ms)
{
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::istringstream text(ReadFile(out));
        for (std::string l; std::getline(text, l);)
            if (l == line)
                return true;
        int status = 0;
        if (::waitpid(app, &status, WNOHANG) == app || std::chrono::steady_clock::now() > end)
            return false;
        // Polls the output; the program writes each line once, flushed.
        std::this_thread::sleep_for(10ms);
    }
}

class XServer
{
public:
    // Takes the first display number that nobody uses.
    bool Start()
    {
        for (int n = 91; n < 160; ++n) {
            // Built with snprintf: GCC 12 at -O3 warns falsely on string concatenation here.
            char socket[64], lock[64], display[16];
            std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            std::snprintf(display, sizeof display, ":%d", n);
            if (fs::exists(socket) || fs::exists(lock))
                continue;
            m_display = std::string(display);
            m_socket = std::string(socket);
            m_pid = Spawn({"Xvfb", m_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                          {}, "/dev/null", "/dev/null");
            if (m_pid < 0)
                return false;
            for (int i = 0; i < 100; ++i) {
                if (fs::exists(m_socket))
                    return true;
                int status = 0;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_pid = -1;
                    break; // it died (the number was taken after all): try the next
                }
                std::this_thread::sleep_for(50ms);
            }
            Stop();
        }
        return false;
    }
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            WaitFor(m_pid, 3000ms);
            m_pid = -1;
        }
    }
    ~XServer() { Stop(); }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_socket;
};

TEST(XvfbTest, TheDemoRunsLiveAndAnswersRealInput)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/vrk setup installs both)";
    std::string demo = std::string(VRK07_BINARY_DIR) + "/ui_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the ui_demo program is not built (" << demo << ")";
    XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";

    fs::path dir = fs::temp_directory_path() / ("vrk07_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    pid_t app = Spawn({demo, dir.string()},
                      {"DISPLAY=" + x.Display(), "VRK07_SCREEN=sdl", "SDL_VIDEODRIVER=x11"},
                      (dir / "out.txt").string(), (dir / "err.txt").string());
    ASSERT_GT(app, 0);
    std::string xdo = "DISPLAY=" + x.Display() + " xdotool ";
    fs::path out = dir / "out.txt";
    auto fail = [&](const std::string& what) {
        ::kill(app, SIGKILL);
        WaitFor(app, 2000ms);
        return what + "; output: " + ReadFile(out) + " stderr: " + ReadFile(dir / "err.txt");
    };
    if (!WaitForLine(out, "ready", app))
        FAIL() << fail("the demo never said it was ready");
    std::string window;
    for (auto end = std::chrono::steady_clock::now() + 30s;
         window.empty() && std::chrono::steady_clock::now() < end;) {
        // --sync waits until the window is there and mapped.
        window = Shell(xdo + "search --sync --onlyvisible --name 'VRK07 UI demo' 2>/dev/null");
        if (window.find('\n') != std::string::npos)
            window = window.substr(0, window.find('\n'));
    }
    if (window.empty())
        FAIL() << fail("the demo window did not appear");
    auto step = [&](const std::string& args, const std::string& ack) {
        Shell(xdo + args + " 2>&1");
        return WaitForLine(out, "ack " + ack, app);
    };
    Shell(xdo + "windowfocus --sync " + window + " 2>&1");
    // The edit control sits at the top of the right half of the 640 x 420 client area.
    if (!step("mousemove --sync --window " + window + " 340 20 click 1", "focus edit"))
        FAIL() << fail("the click into the edit control was not acknowledged");
    std::string typed;
    for (char c : std::string("abc")) {
        typed += c;
        if (!step(std::string("type ") + c, "change text=" + typed))
            FAIL() << fail("typing '" + typed + "' was not acknowledged");
    }
    // The view's down arrow: the view spans (10, 10)-(320, 410) with a border.
    for (int pos : {20, 40}) {
        if (!step("mousemove --sync --window " + window + " 311 385 click 1",
                  "scrolled vscroll=" + std::to_string(pos)))
            FAIL() << fail("the press on the down arrow was not acknowledged");
    }
    Shell(xdo + "key ctrl+q 2>&1");
    int status = WaitFor(app, 30000ms);
    std::string summary = ReadFile(out);
    EXPECT_EQ(status, 0) << ReadFile(dir / "err.txt");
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
    std::string demo = std::string(VRK07_BINARY_DIR) + "/ui_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the ui_demo program is not built (" << demo << ")";
    fs::path dir = fs::temp_directory_path() / ("vrk07_nodisplay_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    pid_t app = Spawn({demo, dir.string()}, {"DISPLAY=:98765", "VRK07_SCREEN=sdl"},
                      (dir / "out.txt").string(), (dir / "err.txt").string());
    ASSERT_GT(app, 0);
    EXPECT_EQ(WaitFor(app, 10000ms), 0); // it never waits for input that cannot come
    EXPECT_NE(ReadFile(dir / "err.txt").find("running headless"), std::string::npos);
    EXPECT_NE(ReadFile(dir / "out.txt").find("text= changes=0"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
