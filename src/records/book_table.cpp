#include "records/book_store.h"

#include "text/codec.h"

namespace xq {

namespace {

std::array<Book, 9> BuildTable() {
    const auto caption = [](const char* utf8) { return FromUtf8(utf8, CodePage::Gbk); };
    return {{
        {"Book1", caption("中国象棋基本杀法"), 1, 42},
        {"Book2", caption("中国象棋基本战术"), 43, 97},
        {"Book3", caption("中国象棋布局选"), 103, 180},
        {"Book4", caption("中局杀法"), 181, 330},
        {"Book5", caption("橘中秘(上)全局篇"), 334, 382},
        {"Book6", caption("橘中秘(下)残局篇"), 383, 481},
        {"Book7", caption("残局攻杀大全"), 482, 1056},
        {"Book8", caption("梅花泉"), 1057, 1099},
        {"Book9", caption("现代布局精要"), 1100, 1195},
    }};
}

} // namespace

const std::array<Book, 9>& BookTable() {
    static const std::array<Book, 9> table = BuildTable();
    return table;
}

} // namespace xq
