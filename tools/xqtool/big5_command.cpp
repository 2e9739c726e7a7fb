// xqtool big5: GBK text on standard input, the Big5 bytes a traditional-Chinese
// system would be shown on standard output.
#include "commands.h"
#include "options.h"

#include "text/big5.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace xq::tool {

int Big5Command(Args args) {
    if (!args.empty()) return Fail("usage: xqtool big5 < GBK-TEXT > BIG5-TEXT");
    std::ios::sync_with_stdio(false);
    const std::string input{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    const std::string output = ShowText(input, true);
    std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

} // namespace xq::tool
