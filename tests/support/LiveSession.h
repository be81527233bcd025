// Live tests of a program on an X server of its own (Xvfb), driven by xdotool. Every step
// waits for the program to say what it did (a line on its output), with a time limit, never
// on a fixed sleep.
//
//     live::XServer x;
//     if (!x.Start()) GTEST_SKIP() << "Xvfb could not start";
//     live::Program app(x, {program, "--echo"}, dir);
//     ASSERT_TRUE(app.WaitForLine("ready", 20s)) << app.Output();
//     std::string window = x.FindWindow("VRK07 workbench");
//     x.Run("key ctrl+2 --window " + window);
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace live {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool OnPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Starts args with env added to ours, standard output and error into files.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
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
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit)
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

inline std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The handshake on an output file: it gains a line holding what within the limit.
inline bool WaitForLine(const fs::path& out, const std::string& what,
                        std::chrono::milliseconds limit)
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
    // Xvfb picks a free display number itself (-displayfd) and writes it once it listens: two
    // tests starting at the same moment can never share, or take down, one server.
    bool Start()
    {
        // The display number comes through a named pipe: the wait wakes when the line comes,
        // or when the server ends before it (the pipe's writer goes away), never on a timer.
        char dir[] = "/tmp/vrk07_xvfb_XXXXXX";
        if (::mkdtemp(dir) == nullptr)
            return false;
        const std::string fifo = std::string(dir) + "/display";
        bool up = false;
        if (::mkfifo(fifo.c_str(), 0600) == 0) {
            // Opened for reading first, without waiting, so that the server's open for
            // writing does not block.
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_pid = Spawn(
                    {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"},
                    {}, fifo, "/dev/null");
                std::string line;
                const auto end = std::chrono::steady_clock::now() + 20s;
                while (m_pid > 0 && !up) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now());
                    pollfd p{fd, POLLIN, 0};
                    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                        break;
                    char buf[64];
                    const ssize_t n = ::read(fd, buf, sizeof buf);
                    if (n <= 0)
                        break; // the server ended without a display
                    line.append(buf, static_cast<std::size_t>(n));
                    const std::size_t eol = line.find('\n');
                    if (eol != std::string::npos && eol > 0) {
                        m_display = ":" + line.substr(0, eol);
                        up = true;
                    }
                }
                ::close(fd);
            }
            ::unlink(fifo.c_str());
        }
        ::rmdir(dir);
        if (!up)
            Stop();
        return up;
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

    // xdotool with these arguments on this server.
    void Run(const std::string& args) const
    {
        (void)std::system(
            ("DISPLAY=" + m_display + " xdotool " + args + " >/dev/null 2>&1").c_str());
    }
    // The id of the visible window with this name, "" when none appears within the limit.
    std::string FindWindow(const std::string& name, std::chrono::milliseconds limit = 10s) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::string cmd = "DISPLAY=" + m_display +
                                    " xdotool search --onlyvisible --name '" + name +
                                    "' 2>/dev/null";
            if (FILE* p = ::popen(cmd.c_str(), "r")) {
                char buf[64] = {};
                const bool got = std::fgets(buf, sizeof buf, p) != nullptr;
                ::pclose(p);
                if (got && buf[0] != '\0')
                    return std::string(buf, std::strcspn(buf, "\n"));
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::string();
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A program on the server, its output and errors in files of dir.
class Program
{
public:
    Program(const XServer& x, const std::vector<std::string>& args, const fs::path& dir)
        : m_out(dir / "out.txt"), m_err(dir / "err.txt")
    {
        m_pid = Spawn(args, {"DISPLAY=" + x.Display(), "VRK07_SCREEN=sdl", "SDL_VIDEODRIVER=x11"},
                      m_out.string(), m_err.string());
    }
    ~Program() { Kill(); }
    bool Started() const { return m_pid > 0; }
    // The handshake: the output gains a line holding what within the limit (counting only
    // output after the first `after` bytes).
    bool WaitForLine(const std::string& what, std::chrono::milliseconds limit,
                     std::size_t after = 0) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = Output();
            if (text.size() > after && text.find(what, after) != std::string::npos)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    std::string Output() const { return ReadFile(m_out); }
    std::string Errors() const { return ReadFile(m_err); }
    int Wait(std::chrono::milliseconds limit)
    {
        const int status = m_pid > 0 ? WaitFor(m_pid, limit) : -1;
        m_pid = -1;
        return status;
    }
    void Kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            WaitFor(m_pid, 2000ms);
            m_pid = -1;
        }
    }

private:
    fs::path m_out;
    fs::path m_err;
    pid_t m_pid = -1;
};

} // namespace live
