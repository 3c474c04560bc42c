// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/recording_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace govcapi
{
namespace
{

// Lists the folders that may hold recordings and reads whole files through POSIX calls.
// ReadWholeFile opens first and then examines the descriptor, not the path, so the type and size
// tests concern the very file that is read. Failures come back as text in FileBytes, and a caller
// must look at the problem before using the bytes.
constexpr const char* SharedFolder = "/usr/local/share/pindoro/voice";

// Owns one descriptor and closes it on each return path. Copying is deleted because two owners
// would close the same number twice.
class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Takes absolute paths only; an unset or relative HOME falls back to the effective user's passwd
// entry. When that fails too the result is empty, and RecordingFolders lists the shared folder
// alone.
std::string DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

} // namespace

std::vector<RecordingFolder> RecordingFolders()
{
    std::vector<RecordingFolder> folders;
    const std::string data = DataHome();
    if (!data.empty())
        folders.push_back({data + "/pindoro/voice", false});
    folders.push_back({SharedFolder, true});
    return folders;
}

FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    FileBytes file;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the plain-file
    // test below can refuse it.
    const Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        file.missing = errno == ENOENT;
        file.problem = std::strerror(errno);
        return file;
    }
    struct stat info {
    };
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        file.problem = "it is no plain file";
        return file;
    }
    if (std::size_t(info.st_size) > maxBytes) {
        file.problem = "it is too long";
        return file;
    }
    // One byte more than allowed, to tell a file that grew meanwhile.
    file.bytes.resize(std::size_t(info.st_size) + 1);
    std::size_t got = 0;
    // A read may return less than asked or be interrupted by a signal, so the loop goes on until
    // the end of the file or a full buffer.
    while (got < file.bytes.size()) {
        const ssize_t n = read(fd.get(), &file.bytes[got], file.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            file.problem = std::strerror(errno);
            return file;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    // If the limit is 100 and fstat reported 100 bytes, the buffer holds 101, and only a file that
    // has grown since can fill it.
    if (got > maxBytes)
        file.problem = "it is too long";
    // Cuts off the spare byte, and more if the file shrank after fstat.
    file.bytes.resize(got);
    return file;
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

} // namespace govcapi
