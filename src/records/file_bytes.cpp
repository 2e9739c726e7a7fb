#include "records/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace xq {

namespace {

std::string Why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

Result<std::string> ReadFileBytes(const std::string& path, std::size_t limit) {
    using R = Result<std::string>;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return R::Failure(Why("cannot open", path));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return R::Failure("not a regular file: " + path);
    }
    if (static_cast<std::size_t>(info.st_size) > limit) {
        ::close(fd);
        return R::Failure(path + " is larger than " + std::to_string(limit) + " bytes");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = Why("cannot read", path);
            ::close(fd);
            return R::Failure(why);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            ::close(fd);
            return R::Failure(path + " is larger than " + std::to_string(limit) + " bytes");
        }
    }
    ::close(fd);
    return bytes;
}

Result<std::size_t> WriteFileBytes(const std::string& path, std::string_view bytes) {
    using R = Result<std::size_t>;
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return R::Failure(Why("cannot create", path));
    std::size_t done = 0;
    bool failed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!failed && ::fsync(fd) != 0) failed = true;
    std::string why = failed ? Why("cannot write", path) : std::string();
    if (::close(fd) != 0 && !failed) {
        failed = true;
        why = Why("cannot write", path);
    }
    if (failed) {
        std::remove(temporary.c_str());
        return R::Failure(why);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        why = Why("cannot replace", path);
        std::remove(temporary.c_str());
        return R::Failure(why);
    }
    return bytes.size();
}

} // namespace xq
