// Start-up time and peak memory of Qt Widgets programs, measured from outside.
//
//   startup_probe [--runs N] [--warm-up N] [--title TEXT] [--log FILE]
//                 [--target REFERENCE_NAME=RATIO]...
//                 --preload LIBRARY NAME=PROGRAM REFERENCE_NAME=PROGRAM...
//
// Each program is started N times, the programs taking turns so that a busy
// moment of the machine falls on all of them alike, after some unmeasured
// warm-up runs that fill the page cache. The preloaded library (built from
// first_paint_probe.cpp) reports when the first paint of the main window has
// gone through and ends the process; the peak resident set size comes from
// wait4(). Prints the medians and the first program's ratios to each of the
// others, with the target given for that reference, if any.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// The limit for a whole run, counted from t0 taken just before the fork; a program with no reply
// by then is killed and the whole probe fails.
constexpr int TimeoutMs = 60000;

std::int64_t NowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One program under test; each measured run appends one sample to each of the three vectors, so
// index i of each belongs to the same run.
struct TProgram {
    std::string Name, Path;
    std::vector<double> PaintMs, FrameMs, RssMiB;
};

struct TSample {
    double PaintMs, FrameMs, RssMiB;
};

// Ends the whole probe with status 1, so nothing measured so far is printed.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "startup_probe: %s\n", what.c_str());
    std::exit(1);
}

// Starts the program once with the probe library preloaded, reads its "paint frame" line from a
// pipe, then reaps it for its peak RSS. Times come back in ns and become ms; ru_maxrss is in KiB
// on Linux, so 41200 becomes 40.2 MiB.
TSample RunOnce(const TProgram& program, const std::string& preload, const std::string& log)
{
    int fds[2];
    if (pipe(fds) != 0)
        Fail(std::string("pipe: ") + std::strerror(errno));
    // Only the write end must reach the child, its number passed in AFFINEP_PROBE_FD; the read end
    // is closed on exec.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);

    // Taken before the environment is built and the fork, so both are inside the times the probe
    // reports.
    const std::int64_t t0 = NowNs();
    std::vector<std::string> env;
    std::string preloads = preload;
    // An inherited LD_PRELOAD is appended after the probe library rather than replacing it. Every
    // AFFINEP_PROBE_ variable of this process is dropped, so only this run's T0 and FD reach the
    // child.
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) == 0)
            preloads += std::string(":") + (*e + 11);
        else if (std::strncmp(*e, "AFFINEP_PROBE_", 14) != 0)
            env.emplace_back(*e);
    }
    env.push_back("LD_PRELOAD=" + preloads);
    env.push_back("AFFINEP_PROBE_T0=" + std::to_string(t0));
    env.push_back("AFFINEP_PROBE_FD=" + std::to_string(fds[1]));
    // envp points into env's strings, so env must live until execve; all is built before the fork,
    // and the child only opens the log, redirects and execs.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = program.Path;
    char* argv[] = {path.data(), nullptr};

    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // The child's output is appended to the log; if the log cannot be opened, the child keeps
        // the probe's own stdout and stderr.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execve(path.c_str(), argv, envp.data());
        // Reached only when execve fails; no line arrives, so the run fails as "ended without a
        // paint".
        _exit(127);
    }
    // With the parent's copy closed, read returns 0 once the child's copy is gone, which ends the
    // loop below.
    close(fds[1]);

    std::string reply;
    bool timedOut = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // The time left counts from t0, so the limit covers the whole run, not each poll: with
        // 59500 ms gone, poll waits at most 500 ms.
        const std::int64_t left = TimeoutMs - (NowNs() - t0) / 1000000;
        const int r = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
        if (r < 0 && errno == EINTR)
            continue;
        // A timeout (0), or any poll error other than EINTR, is treated as timed out.
        if (r <= 0) {
            timedOut = true;
            break;
        }
        char buf[128];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        // End of file: the probe library exits right after writing its line, and a crashed child
        // closes the pipe too.
        if (n <= 0)
            break;
        reply.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timedOut)
        kill(pid, SIGKILL);

    int status = 0;
    rusage ru{};
    // Retried on EINTR; this reaps the child and fills in its resource usage, including ru_maxrss.
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    if (timedOut)
        Fail(program.Name + ": no paint within " + std::to_string(TimeoutMs / 1000) + " s (see " + log + ")");
    long long paintNs = 0, frameNs = 0;
    // Needs both numbers; an empty or partial reply means the child ended before the first paint
    // of a main window.
    if (std::sscanf(reply.c_str(), "%lld %lld", &paintNs, &frameNs) != 2)
        Fail(program.Name + ": ended without a paint, status " + std::to_string(status) + " (see " + log + ")");
    return {paintNs / 1e6, frameNs / 1e6, ru.ru_maxrss / 1024.0};
}

// Takes a copy because it sorts. An even count averages the middle two: {3, 1, 4, 2} gives (2 + 3)
// / 2 = 2.5. Callers pass at least one value, since runs >= 1 is required.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Usage()
{
    Fail("usage: startup_probe [--runs N] [--warm-up N] [--title TEXT] [--log FILE] "
         "[--target REFERENCE_NAME=RATIO]... --preload LIBRARY NAME=PROGRAM REFERENCE_NAME=PROGRAM...");
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 9, warmUp = 1;
    std::string preload, title = "Start-up", log = "/dev/null";
    std::vector<TProgram> programs;
    std::map<std::string, std::string> targets;
    // Any argument that is not an option but holds a "=" after its first character is a
    // NAME=PROGRAM pair, kept in order. The first pair is the one compared with all the others.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage();
            // The pre-increment consumes the value, so the loop does not read it again as an
            // argument.
            return argv[++i];
        };
        if (a == "--runs")
            runs = std::atoi(value().c_str());
        else if (a == "--warm-up")
            warmUp = std::atoi(value().c_str());
        else if (a == "--preload")
            preload = value();
        else if (a == "--title")
            title = value();
        else if (a == "--log")
            log = value();
        else if (a == "--target") {
            const std::string t = value();
            const auto eq = t.find('=');
            if (eq == std::string::npos || eq == 0)
                Usage();
            targets[t.substr(0, eq)] = t.substr(eq + 1);
        } else if (const auto eq = a.find('='); eq != std::string::npos && eq > 0)
            programs.push_back({a.substr(0, eq), a.substr(eq + 1), {}, {}, {}});
        else
            Usage();
    }
    if (preload.empty() || programs.size() < 2 || runs < 1)
        Usage();
    // The library must be given with a "/" so the dynamic loader takes it as a path rather than
    // searching for the name.
    if (preload.find('/') == std::string::npos || access(preload.c_str(), R_OK) != 0)
        Fail("cannot read " + preload + " (give a path)");
    for (const TProgram& p : programs)
        if (access(p.Path.c_str(), X_OK) != 0)
            Fail("cannot run " + p.Path);

    // Warm-up samples are thrown away, but a failing warm-up run still ends the probe.
    for (int w = 0; w < warmUp; ++w)
        for (const TProgram& p : programs)
            RunOnce(p, preload, log);
    // The programs take turns within each round instead of running in blocks.
    for (int r = 0; r < runs; ++r)
        for (TProgram& p : programs) {
            const TSample s = RunOnce(p, preload, log);
            p.PaintMs.push_back(s.PaintMs);
            p.FrameMs.push_back(s.FrameMs);
            p.RssMiB.push_back(s.RssMiB);
        }

    std::printf("%s: median of %d runs each, taking turns (%d warm-up run%s not counted)\n", title.c_str(), runs,
                warmUp, warmUp == 1 ? "" : "s");
    std::printf("  %-16s %18s %18s %14s\n", "program", "first paint (ms)", "frame done (ms)", "peak RSS (MiB)");
    for (const TProgram& p : programs)
        std::printf("  %-16s %18.1f %18.1f %14.1f\n", p.Name.c_str(), Median(p.PaintMs), Median(p.FrameMs),
                    Median(p.RssMiB));
    // Ratios of medians, first program over each reference; a value above 1 means the first
    // program is slower or larger.
    const TProgram& p = programs.front();
    for (size_t i = 1; i < programs.size(); ++i) {
        const TProgram& ref = programs[i];
        const std::string label = p.Name + " / " + ref.Name;
        std::printf("  %-16s %17.3fx %17.3fx %13.3fx", label.c_str(), Median(p.PaintMs) / Median(ref.PaintMs),
                    Median(p.FrameMs) / Median(ref.FrameMs), Median(p.RssMiB) / Median(ref.RssMiB));
        // The target is looked up by the reference's name and printed as given, without comparing
        // it to the ratio.
        const auto target = targets.find(ref.Name);
        if (target != targets.end())
            std::printf("   (target <= %sx)", target->second.c_str());
        std::printf("\n");
    }
    std::printf("  spread (min .. max, ms to frame done):");
    for (const TProgram& p : programs)
        std::printf("  %s %.1f .. %.1f", p.Name.c_str(), *std::min_element(p.FrameMs.begin(), p.FrameMs.end()),
                    *std::max_element(p.FrameMs.begin(), p.FrameMs.end()));
    std::printf("\n");
    return 0;
}
