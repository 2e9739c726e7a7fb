#pragma once
// Whole record files in and out: read without waiting on anything that is
// not a regular file, bounded in size; written through a temporary file
// renamed into place, so a failure never leaves half a file.
#include "game/result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace xq {

Result<std::string> ReadFileBytes(const std::string& path, std::size_t limit);
Result<std::size_t> WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace xq
