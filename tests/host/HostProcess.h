#pragma once

// A host process driven as a person at a terminal drives it, for the run tests.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace host_test {

using namespace std::chrono_literals;

// A host process as a person at a terminal drives it: commands go in one at a time, each after
// the host asked for it; its output goes into a file that the test reads as it grows.
class HostProcess
{
public:
    HostProcess(const std::filesystem::path& oRoot, const std::filesystem::path& oOutput,
                const std::string& sArgs, const std::string& sEnv = {})
        : m_oOutput(oOutput)
    {
        int aPipe[2];
        if (::pipe(aPipe) != 0)
            return;
        m_fdIn = aPipe[1];
        ::fcntl(m_fdIn, F_SETFD, FD_CLOEXEC);
        const std::string sCommand = "exec env LC_ALL= LC_MESSAGES= LANG=C.UTF-8 " + sEnv +
                                     " XDG_CONFIG_HOME='" + oRoot.string() +
                                     "' TZ=Europe/Berlin '" TV_TALLYMAN_PATH "' " + sArgs + " > '" +
                                     oOutput.string() + "' 2>&1";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, aPipe[0]);
        const char* argv[] = {"/bin/sh", "-c", sCommand.c_str(), nullptr};
        if (::posix_spawn(&m_pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv),
                          environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(aPipe[0]);
    }
    ~HostProcess()
    {
        CloseInput();
        if (m_pid > 0 && !m_oCode) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    std::string Output() const
    {
        std::ifstream oIn(m_oOutput, std::ios::binary);
        return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
    }
    // Waits until the output holds sWhat after position nFrom, or the process ended. False
    // when it did not come.
    bool WaitFor(const std::string& sWhat, std::size_t nFrom = 0)
    {
        for (auto tEnd = std::chrono::steady_clock::now() + 90s;
             std::chrono::steady_clock::now() < tEnd; std::this_thread::sleep_for(20ms)) {
            const std::string sOut = Output();
            if (sOut.size() >= nFrom && sOut.find(sWhat, nFrom) != std::string::npos)
                return true;
            if (Ended())
                return Output().find(sWhat, nFrom) != std::string::npos;
        }
        return false;
    }
    // Waits until the host asks for the next command (its output ends with the prompt).
    bool WaitForPrompt(std::size_t nFrom)
    {
        for (auto tEnd = std::chrono::steady_clock::now() + 90s;
             std::chrono::steady_clock::now() < tEnd; std::this_thread::sleep_for(20ms)) {
            const std::string sOut = Output();
            if (sOut.size() > nFrom && sOut.size() >= 2 &&
                sOut.compare(sOut.size() - 2, 2, "> ") == 0)
                return true;
            if (Ended())
                return false;
        }
        return false;
    }
    // Types each line after the host asked for it (the first once it asks for a command).
    // False when the host stopped asking.
    bool Type(const std::string& sLines)
    {
        std::size_t nStart = 0;
        while (nStart < sLines.size()) {
            if (!WaitForPrompt(m_nAsked))
                return false;
            const auto nEnd = sLines.find('\n', nStart);
            const std::string sLine = sLines.substr(nStart, nEnd - nStart + 1);
            nStart = nEnd + 1;
            m_nAsked = Output().size();
            if (::write(m_fdIn, sLine.data(), sLine.size()) != static_cast<ssize_t>(sLine.size()))
                return false;
        }
        return true;
    }
    // Waits until the host asks for the next command after the last line typed.
    bool WaitForNextPrompt() { return WaitForPrompt(m_nAsked); }
    void Write(const std::string& sText) { (void)!::write(m_fdIn, sText.data(), sText.size()); }
    void CloseInput()
    {
        if (m_fdIn >= 0)
            ::close(m_fdIn);
        m_fdIn = -1;
    }
    void Signal(int nSignal) { ::kill(m_pid, nSignal); }
    // The exit code as a shell gives it (128 + N for a signal).
    int Wait()
    {
        if (m_oCode)
            return *m_oCode;
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
            ;
        m_oCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *m_oCode;
    }
    bool Ended()
    {
        if (m_oCode)
            return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_oCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

private:
    std::filesystem::path m_oOutput;
    std::size_t m_nAsked = 0; // the output's size when the last line was typed
    int m_fdIn = -1;
    pid_t m_pid = -1;
    std::optional<int> m_oCode;
};

} // namespace host_test
