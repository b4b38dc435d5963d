#pragma once
// Writes that run out of room partway, for tests of what our writers say then. Each runs in a child
// process: a tmpfs mounted in the child's own mount namespace (nothing outside the child ever sees
// it), or a file-size limit that holds for the child only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace pw::test {

inline constexpr int kFullDiskBytes = 64 * 1024;

namespace fulldisk {

inline bool WriteProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own (with a user namespace when not root), then the tmpfs.
inline bool MountSmallDisk(const QByteArray& folder)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Private first: a mount that propagated back would be seen by the whole machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = "size=" + std::to_string(kFullDiskBytes);
    return ::mount("tmpfs", folder.constData(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace fulldisk

// Runs body(folder) in a child process after prepare(folder), and returns the text body returned;
// nullopt when prepare fails (the machine gives no right to it). A child that fails otherwise gives a
// text saying so. body runs in the child: it reports through its result, not through gtest.
inline std::optional<QString> InChild(bool (*prepare)(const QByteArray& folder),
                                      const std::function<QString(const QString& folder)>& body)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("disk"));
    if (!QDir().mkpath(folder))
        return std::nullopt;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!prepare(QFile::encodeName(folder)))
            ::_exit(77);
        const QByteArray result = body(folder).toUtf8();
        const bool sent = ::write(pipeFds[1], result.constData(), size_t(result.size())) == result.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        result.append(buffer, got);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("(the child process ended with status %1)").arg(status);
    return QString::fromUtf8(result);
}

// The two ways a write runs out of room partway: a disk of kFullDiskBytes (where mounting is
// allowed), and a file-size limit of kFullDiskBytes (always: the write is cut there and the next
// one fails with EFBIG).
struct SmallDisk {
    const char* name;
    bool (*prepare)(const QByteArray& folder);
    const char* reason; // the system's words
};

inline bool LimitFileSize(const QByteArray&)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFullDiskBytes, kFullDiskBytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

inline const SmallDisk kSmallDisks[] = {
    {"full tmpfs", fulldisk::MountSmallDisk, "No space left on device"},
    {"file size limit", LimitFileSize, "File too large"},
};

} // namespace pw::test
