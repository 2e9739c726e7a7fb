#pragma once
// The notice that goes with the books wherever the program is given away: the
// start positions of 适情雅趣 in books 6 and 7 come from data under the BSD
// 3-Clause licence, which asks for its copyright notice in the documentation.
// UTF-8, like the program's other fixed texts.
#include <string_view>

namespace xq {

inline constexpr std::string_view BookDataNotice =
    "书库“橘中秘(下)残局篇”与“残局攻杀大全”中的适情雅趣(1570年)排局起始局面取自 "
    "kuiba1949/xiangqi-tools 的数据, Copyright (c) 2018, Careone Kuiba, "
    "依 BSD 3-Clause 许可证使用; 许可证全文见 README 与 tools/books/data/shiqingyaqu551/LICENSE。";

} // namespace xq
