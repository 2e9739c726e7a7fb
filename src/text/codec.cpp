#include "text/codec.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace xq {

namespace {

const char* Name(CodePage page) {
    return page == CodePage::Gbk ? "GBK" : "BIG5";
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Runs iconv over the whole text. With lenient set, an unconvertible input
// character is replaced by '?' and skipped (one byte, or two for a lead byte
// followed by another byte).
Result<std::string> Run(std::string_view text, const char* to, const char* from, bool lenient,
                        bool fromDoubleByte) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Result<std::string>::Failure(std::string("no conversion from ") + from + " to " +
                                            to);
    std::unique_ptr<void, IconvCloser> guard(cd);
    std::string out;
    out.reserve(text.size() * 2 + 8);
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (!lenient) return Result<std::string>::Failure("text cannot be converted");
        // EILSEQ or EINVAL: skip the offending character.
        std::size_t skip = 1;
        if (fromDoubleByte && static_cast<unsigned char>(*in) >= 0x81 && inLeft >= 2) skip = 2;
        if (!fromDoubleByte) {
            // A UTF-8 sequence: skip the lead byte and its continuation bytes.
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        }
        in += skip;
        inLeft -= skip;
        out += '?';
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

Result<std::string> Convert(std::string_view text, CodePage from, bool toUtf8) {
    return toUtf8 ? Run(text, "UTF-8", Name(from), false, true)
                  : Run(text, Name(from), "UTF-8", false, false);
}

std::string ToUtf8(std::string_view text, CodePage from) {
    auto r = Run(text, "UTF-8", Name(from), true, true);
    return r ? *r : std::string();
}

std::string FromUtf8(std::string_view utf8, CodePage to) {
    auto r = Run(utf8, Name(to), "UTF-8", true, false);
    return r ? *r : std::string();
}

} // namespace xq
