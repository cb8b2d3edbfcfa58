// Start-up to the logon panel: wall time and peak resident memory of the
// program, beside a bare Qt widgets program (bare/main.cpp: an application
// object and one shown window, linked with Qt Widgets alone) started in turn
// with it in the same run, and the same window with a line of text: what
// the fonts a first text needs cost, which the bare window never loads. All
// run offscreen, each as a fresh process; the program runs in a copy of the
// runnable folder, so the first start also unpacks the packed test sets.
// The program is this binary with --program, copied into that folder: it
// runs the program's own start-up with a watcher that ends the process the
// moment the logon panel shows, so the program needs no switch for it.

#include <QApplication>
#include <QEvent>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/SingleInstance.h"

extern char** environ;

namespace {

struct Sample {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

Sample runOnce(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Sample s;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    // The children's warnings would drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        s.maxRssKb = usage.ru_maxrss;
        s.status = status;
    }
    std::filesystem::current_path(here);
    return s;
}

void report(const char* what, std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    const Sample& median = samples[samples.size() / 2];
    long rss = 0;
    for (const Sample& s : samples)
        rss = std::max(rss, s.maxRssKb);
    const bool ok = std::all_of(samples.begin(), samples.end(),
                                [](const Sample& s) { return WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0; });
    std::printf("%-44s %9.1f ms median %9.1f ms min %8.1f MB peak RSS%s\n", what, median.ms, samples.front().ms,
                double(rss) / 1024.0, ok ? "" : "  (a run failed)");
}

// Ends the process the moment the logon panel is shown.
class ExitAtLogon : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("LoginPanel"))
            std::_Exit(0);
        return false;
    }
};

int runProgram(int argc, char** argv)
{
    // The program sees its usual arguments: its name alone.
    ExitAtLogon exitAtLogon;
    return quickleaf::run(1, argv, [&](QApplication& app) { app.installEventFilter(&exitAtLogon); });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--program")
        return runProgram(argc, argv);

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path runFolder = std::filesystem::path(QL_BINARY_DIR) / "Quickleaf";
    if (!std::filesystem::exists(runFolder / "quickleaf")) {
        std::fprintf(stderr, "bench_startup: build the program first (%s)\n", (runFolder / "quickleaf").c_str());
        return 1;
    }
    char pattern[] = "/tmp/quickleaf-startup-XXXXXX";
    const char* temp = mkdtemp(pattern);
    if (!temp)
        return 1;
    const std::filesystem::path copy = std::filesystem::path(temp) / "Quickleaf";
    std::filesystem::copy(runFolder, copy, std::filesystem::copy_options::recursive);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // In the copy: the data folder is the folder of the executable.
    const std::string program = (copy / "quickleaf-startup-probe").string();
    std::filesystem::copy_file(self, program);

    constexpr int kRuns = 15;
    std::printf("Start-up to the logon panel, offscreen, %d runs each\n", kRuns);
    report("quickleaf, first start (unpacks the tests)", {runOnce(program, {"--program"}, copy.string())});
    std::vector<Sample> program_runs, bare_runs, text_runs;
    for (int i = 0; i < kRuns; ++i) {
        program_runs.push_back(runOnce(program, {"--program"}, copy.string()));
        bare_runs.push_back(runOnce(QL_BARE_WINDOW, {}, copy.string()));
        text_runs.push_back(runOnce(QL_BARE_WINDOW, {"--text"}, copy.string()));
    }
    report("quickleaf, later starts", program_runs);
    report("bare Qt window (QApplication + QWidget)", bare_runs);
    // Not the bar's reference: what a first line of text costs any program.
    report("bare Qt window with a line of text", text_runs);
    // The socket the last run left behind, with the folder it was named after.
    std::filesystem::remove(platform::SingleInstance(QString::fromStdString(copy.string())).socketPath().toStdString());
    std::filesystem::remove_all(temp);
    return 0;
}
