// xqtool big5: GBK text on standard input, the Big5 bytes a traditional-Chinese
// system would be shown on standard output.
#include "commands.h"
#include "options.h"

#include "text/big5.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace xq::tool {

int Big5Command(Args args) {
    if (!args.empty()) return Fail("usage: xqtool big5 < GBK-TEXT > BIG5-TEXT");
    // Read with read(2): a directory or a failing device on standard input is
    // an error to report, not an exception out of the stream library.
    std::string input;
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(0, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(std::string("cannot read standard input: ") + std::strerror(errno));
        if (n == 0) break;
        input.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string output = ShowText(input, true);
    std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

} // namespace xq::tool
