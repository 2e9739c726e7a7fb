#include "records/notation_text.h"

#include "text/codec.h"

namespace xq {

namespace {

std::string Gbk(const char* utf8) {
    return FromUtf8(utf8, CodePage::Gbk);
}

NotationWords Build() {
    NotationWords w;
    const char* numerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (std::size_t i = 0; i < w.Numerals.size(); ++i) w.Numerals[i] = Gbk(numerals[i]);
    // Kinds: soldier, advisor, elephant, horse, cannon, chariot, king.
    const char* red[] = {"兵", "士", "相", "马", "炮", "车", "将"};
    const char* black[] = {"兵", "士", "象", "马", "炮", "车", "将"};
    for (std::size_t k = 0; k < 7; ++k) {
        w.RedNames[k] = Gbk(red[k]);
        w.BlackNames[k] = Gbk(black[k]);
        w.DescribeNames[k] = w.RedNames[k];
    }
    w.Sideways = Gbk("平");
    w.Forward = Gbk("进");
    w.Backward = Gbk("退");
    w.Front = Gbk("前");
    w.Rear = Gbk("后");
    return w;
}

} // namespace

const NotationWords& Words() {
    static const NotationWords words = Build();
    return words;
}

} // namespace xq
