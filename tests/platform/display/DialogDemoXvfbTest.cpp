// The dialog demo live on an X server of its own (Xvfb) with the SDL screen, driven by
// xdotool through its menu and dialog: Alt+F opens the menu (drawn inside the frame), Enter
// opens the dialog, typed text replaces the name, Enter presses OK, and Alt+F, X leaves.
// Every step waits for the program's "ready" or "ack ..." line, with a time limit: no sleeps.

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
// Waits until the program has written the line nTimes times (an acknowledgement seen before
// the step does not count for it).
bool WaitForLine(const fs::path& out, const std::string& line, pid_t app,
                 std::chrono::milliseconds limit = 30000ms, int nTimes = 1)
{
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::istringstream text(ReadFile(out));
        int seen = 0;
        for (std::string l; std::getline(text, l);)
            if (l == line && ++seen >= nTimes)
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

TEST(DialogDemoXvfb, MenuDialogAndOkLive)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/vrk setup installs both)";
    std::string demo = std::string(VRK07_BINARY_DIR) + "/dialog_demo";
    if (!fs::exists(demo))
        GTEST_SKIP() << "the dialog_demo program is not built (" << demo << ")";
    XServer x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb could not start on a free display number";
    fs::path dir = fs::temp_directory_path() / ("vrk07_dialog_xvfb_" + std::to_string(::getpid()));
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
        window = Shell(xdo + "search --sync --onlyvisible --name 'VRK07 dialog demo' 2>/dev/null");
        if (window.find('\n') != std::string::npos)
            window = window.substr(0, window.find('\n'));
    }
    if (window.empty())
        FAIL() << fail("the demo window did not appear");
    Shell(xdo + "windowfocus --sync " + window + " 2>&1");
    auto step = [&](const std::string& args, const std::string& ack, int nTimes = 1) {
        Shell(xdo + args + " 2>&1");
        return WaitForLine(out, "ack " + ack, app, 30000ms, nTimes);
    };
    if (!step("key alt+f", "menu 0"))
        FAIL() << fail("Alt+F did not open the File menu");
    if (!step("key Return", "dialog"))
        FAIL() << fail("Enter on the first item did not open the dialog");
    if (!step("type Z", "name=Z"))
        FAIL() << fail("typing into the selected name was not acknowledged");
    if (!step("key Return", "closed 1 Z size=6 line=0 smooth=1 color=1 unit=SI font=Helvetica"))
        FAIL() << fail("OK did not bring the typed name back");
    // Without a window manager nobody gives the frame the keyboard back when the dialog goes.
    Shell(xdo + "windowfocus --sync " + window + " 2>&1");
    if (!step("key alt+f", "menu 0", 2))
        FAIL() << fail("the menu did not open a second time");
    Shell(xdo + "key x 2>&1");
    int status = WaitFor(app, 30000ms);
    EXPECT_EQ(status, 0) << ReadFile(dir / "err.txt");
    EXPECT_NE(ReadFile(out).find("bye 1 Z size=6"), std::string::npos) << ReadFile(out);
    fs::remove_all(dir);
}

} // namespace
