#pragma once
// Helpers shared by the fuzz targets.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace xq::fuzz {

// A broken property stops the run with a crash report, like a sanitizer does.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A directory of this process for the files a target reads and writes; on
// tmpfs when there is one, so that synced writes stay cheap.
inline const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string name = base + "/qarvel-fuzz-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return std::filesystem::path(name);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDirectory(), ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return directory;
}

inline std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = ScratchDirectory() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Check(static_cast<bool>(out));
    return path;
}

} // namespace xq::fuzz
