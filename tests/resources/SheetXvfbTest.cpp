// The chart property sheet live on an X server of its own (Xvfb) with the SDL screen, driven
// by xdotool: a double-click on the chart opens the sheet, Enter confirms it, a second sheet is
// left with Escape. Every step waits for the program's report or for the sheet's window.
// Skipped, with the reason, where Xvfb, xdotool or the program is missing or the server
// cannot start.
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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out, const std::string& err)
{
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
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

// The child's exit status, or -1 when it had to be killed at the limit.
int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The handshake: the demo's output gains a line containing what, within the limit.
bool WaitForLine(const fs::path& out, const std::string& what, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadFile(out).find(what) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

class XServer
{
public:
    bool Start()
    {
        for (int n = 161; n < 230; ++n) {
            char socket[64], lock[64], display[16];
            std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            std::snprintf(display, sizeof display, ":%d", n);
            if (fs::exists(socket) || fs::exists(lock))
                continue;
            m_display = display;
            m_pid = Spawn({"Xvfb", m_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                          {}, "/dev/null", "/dev/null");
            if (m_pid < 0)
                return false;
            for (int i = 0; i < 200; ++i) {
                if (fs::exists(socket))
                    return true;
                int status = 0;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_pid = -1;
                    break;
                }
                std::this_thread::sleep_for(25ms);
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
};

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
        // A freshly mapped window may miss its first clicks: double-click again until the
        // sheet is there.
        std::string sheet;
        for (int i = 0; i < 10 && sheet.empty(); ++i) {
            run("mousemove --window " + window + " " + at + " click --repeat 2 --delay 60 1");
            for (int k = 0; k < 20 && sheet.empty(); ++k) {
                sheet = FindWindow(xdo, "Chart Properties");
            }
        }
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
