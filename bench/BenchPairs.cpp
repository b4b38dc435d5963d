#include "BenchPairs.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pw::bench {

namespace {

struct Pairs {
    std::vector<std::string> arguments; // the program's own; [0] the program
    // The turns with the other side: its turn read from `in`, ours given on `out`; -1 without one.
    int in = -1;
    int out = -1;
    bool first = true;    // this side takes the first turn of the line
    bool greeted = false; // both sides have said they are ready for the line
    // In the program in order: the current line's partner, and the file it writes.
    pid_t partner = -1;
    std::string partnerFilter;
    std::string partnerOut;
    int partners = 0;
    bool failed = false;
};

Pairs& ThePairs()
{
    static Pairs pairs;
    return pairs;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One byte each way: false once the other side is gone (its end closed, or the process ended).
template <typename Io>
bool OneByte(Io io)
{
    for (;;) {
        const ssize_t n = io();
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool Give(int fd)
{
    const char turn = 't';
    return OneByte([&] { return write(fd, &turn, 1); });
}

bool Take(int fd)
{
    char turn = 0;
    return OneByte([&] { return read(fd, &turn, 1); });
}

// No more turns: this side runs on by itself.
void Leave(Pairs& p)
{
    if (p.in >= 0)
        close(p.in);
    if (p.out >= 0)
        close(p.out);
    p.in = p.out = -1;
}

// Lets the partner finish its last turn and end (its wait for a turn ends with our end closed), and
// checks that it ran and wrote its results.
void EndPartner(Pairs& p)
{
    Leave(p);
    if (p.partner <= 0)
        return;
    int status = 0;
    while (waitpid(p.partner, &status, 0) < 0 && errno == EINTR) {
    }
    struct stat written {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stat(p.partnerOut.c_str(), &written) != 0) {
        std::fprintf(stderr, "the line %s, run alone, failed or wrote no results (%s)\n", p.partnerFilter.c_str(),
                     p.partnerOut.c_str());
        p.failed = true;
    }
    p.partner = -1;
    p.partnerFilter.clear();
}

void StartPartner(Pairs& p, const std::string& filter, const std::string& outPrefix)
{
    int toPartner[2];
    int fromPartner[2];
    if (pipe2(toPartner, O_CLOEXEC) != 0) {
        p.failed = true;
        return;
    }
    if (pipe2(fromPartner, O_CLOEXEC) != 0) {
        close(toPartner[0]);
        close(toPartner[1]);
        p.failed = true;
        return;
    }
    // The partner's ends stay open in it (and in what its runner starts); ours close there.
    fcntl(toPartner[0], F_SETFD, 0);
    fcntl(fromPartner[1], F_SETFD, 0);
    const bool aloneFirst = Environment("PW_BENCH_ALONE_FIRST") == "1";
    p.partnerOut = outPrefix + std::to_string(++p.partners) + ".json";
    p.partnerFilter = filter;

    std::vector<std::string> args;
    if (const std::string runner = Environment("PW_BENCH_ALONE_RUNNER"); !runner.empty())
        args.push_back(runner);
    args.push_back(p.arguments.at(0));
    for (size_t i = 1; i < p.arguments.size(); ++i)
        if (p.arguments[i].rfind("--benchmark_repetitions=", 0) == 0)
            args.push_back(p.arguments[i]);
    args.push_back("--benchmark_filter=" + filter);
    args.push_back("--benchmark_out=" + p.partnerOut);
    args.push_back("--benchmark_out_format=json");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PW_BENCH_ALONE_OUT=", 19) != 0 && std::strncmp(*e, "PW_BENCH_TURNS=", 15) != 0)
            env.emplace_back(*e);
    env.push_back("PW_BENCH_TURNS=" + std::to_string(toPartner[0]) + "," + std::to_string(fromPartner[1]) + "," +
                  (aloneFirst ? "1" : "0"));
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (std::string& s : strings)
            list.push_back(s.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    // Its table is the file's; the console shows the table in order.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(toPartner[0]);
    close(fromPartner[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "could not start %s alone: %s\n", filter.c_str(), std::strerror(spawned));
        close(toPartner[1]);
        close(fromPartner[0]);
        p.failed = true;
        return;
    }
    p.partner = pid;
    p.in = fromPartner[0];
    p.out = toPartner[1];
    p.first = !aloneFirst;
    p.greeted = false;
}

} // namespace

void KeepArgumentsForPartners(int argc, char** argv)
{
    Pairs& p = ThePairs();
    p.arguments.assign(argv, argv + argc);
    // A turn given to a partner that has ended must not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string turns = Environment("PW_BENCH_TURNS");
    int in = -1, out = -1, first = 0;
    if (!turns.empty() && std::sscanf(turns.c_str(), "%d,%d,%d", &in, &out, &first) == 3) {
        p.in = in;
        p.out = out;
        p.first = first == 1;
    }
}

Turn::Turn(const std::string& filter)
{
    Pairs& p = ThePairs();
    const std::string outPrefix = Environment("PW_BENCH_ALONE_OUT");
    if (!outPrefix.empty() && filter != p.partnerFilter) {
        EndPartner(p);
        if (!filter.empty())
            StartPartner(p, filter, outPrefix);
    }
    if (p.in < 0 || p.greeted)
        return;
    // Neither side's start-up runs in the other's turn: the first turn waits for both.
    p.greeted = true;
    if (!Give(p.out) || !Take(p.in) || (!p.first && !Take(p.in)))
        Leave(p);
}

Turn::~Turn()
{
    Pairs& p = ThePairs();
    if (p.in >= 0 && (!Give(p.out) || !Take(p.in)))
        Leave(p);
}

bool PartnersSucceeded()
{
    Pairs& p = ThePairs();
    EndPartner(p);
    return !p.failed;
}

} // namespace pw::bench
