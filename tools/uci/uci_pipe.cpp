/*
 * Runs a UCI engine as a child process and talks to it in text lines over two pipes. Launch forks
 * and connects the pipes, then Handshake must succeed before other commands make sense. WaitFor is
 * built on ReadLine and, while it skips lines, notes the engine's variant option and its latest
 * score. Bytes read beyond one line stay in Buffer for the next call.
 */
#include "uci_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xq::tool {

std::unique_ptr<UciPipe> UciPipe::Launch(const std::vector<std::string>& command) {
    if (command.empty()) return nullptr;
    // An engine that dies must give a failed write, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    // Close-on-exec keeps these descriptors out of every program started later; a leaked write end
    // would hide the end of input from its reader.
    if (pipe2(toChild, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies made by dup2 lose the close-on-exec flag, so just standard input and output
        // reach the engine.
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        execvp(argv[0], argv.data());
        // A failed exec ends the child alone, so Launch still returns an object and the failure
        // shows up as end of output in Handshake.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end, read would never report that the engine had ended.
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    std::unique_ptr<UciPipe> p(new UciPipe);
    p->Pid = pid;
    p->In = toChild[1];
    p->Out = fromChild[0];
    return p;
}

UciPipe::~UciPipe() {
    if (In >= 0) {
        Send("quit");
        close(In);
    }
    if (Out >= 0) close(Out);
    if (Pid > 0) {
        // Allows about half a second (50 waits of 10 ms) for a normal exit; waitpid also reaps the
        // child, so no zombie stays.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

bool UciPipe::Send(const std::string& line) {
    if (In < 0) return false;
    const std::string out = line + "\n";
    std::size_t done = 0;
    while (done < out.size()) {
        // A pipe may take just part of the line, so the rest is sent from done onwards.
        const ssize_t n = write(In, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> UciPipe::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines come before the time check, so even a zero timeout returns one. After a
        // timeout a partial line stays for the next call to complete.
        const std::size_t end = Buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = Buffer.substr(0, end);
            Buffer.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || Out < 0) return {};
        pollfd p{Out, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char chunk[4096];
        const ssize_t n = read(Out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        Buffer.append(chunk, static_cast<std::size_t>(n));
        if (Buffer.size() > (1u << 20)) return {}; // a line this long is no UCI
    }
}

std::optional<std::string> UciPipe::WaitFor(const std::string& prefix,
                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto line = ReadLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line) return {};
        // Noted before the prefix test and before any info line is parsed, because ParseInfoLine
        // depends on it.
        if (line->rfind("option name UCI_Variant", 0) == 0) HasVariantOption = true;
        if (line->rfind(prefix, 0) == 0) return line;
        // Mate in 3 gives 99997 and being mated in 3 (MateIn -3) gives -99997, so nearer mates
        // score further from zero.
        if (const auto info = ParseInfoLine(*line, HasVariantOption); info && info->MultiPv == 1)
            LastScore = info->MateIn > 0   ? 100000 - info->MateIn
                        : info->MateIn < 0 ? -100000 - info->MateIn
                                           : info->ScoreCp;
    }
}

bool UciPipe::Handshake(const std::vector<std::pair<std::string, std::string>>& options) {
    using namespace std::chrono_literals;
    if (!Send("uci") || !WaitFor("uciok", 10s)) return false;
    // HasVariantOption is settled by now, as options are announced before uciok.
    if (HasVariantOption) Send("setoption name UCI_Variant value xiangqi");
    for (const auto& [name, value] : options) Send("setoption name " + name + " value " + value);
    return Send("isready") && WaitFor("readyok", 30s).has_value();
}

} // namespace xq::tool
