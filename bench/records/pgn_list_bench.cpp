// Opening a PGN file of many games: listing them by their tags and reading the one
// chosen, beside reading every game as a whole-file conversion does.
#include "records/pgn.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One legal 33-ply game a copy, each with its own tags.
std::string ManyGames(int games) {
    static constexpr std::string_view Moves =
        "1. 炮二平五 马８进７ 2. 马二进三 车９平８ 3. 车一平二 马２进３ 4. 兵七进一 卒７进１\n"
        "5. 车二进六 炮８平９ 6. 车二平三 炮９退１ 7. 马八进七 士４进５ 8. 马七进六 炮９平７\n"
        "9. 车三平四 马７进８ 10. 炮八平七 车１平２ 11. 车九平八 炮２进４ 12. 兵五进一 车２进１\n"
        "13. 兵三进一 卒３进１ 14. 兵七进一 车２平３ 15. 相七进九 车３平４ 16. 车四退二 象７进５\n"
        "17. 仕六进五 {a comment} *\n\n";
    std::string text;
    for (int i = 1; i <= games; ++i) {
        const std::string n = std::to_string(i);
        text += "[Game \"Chinese Chess\"]\n[Event \"Bench\"]\n[Round \"" + n + "\"]\n[Red \"Red " + n +
                "\"]\n[Black \"Black " + n + "\"]\n[Result \"*\"]\n\n";
        text += Moves;
    }
    return text;
}

void BM_ReadEveryGame(benchmark::State& state) {
    const std::string text = ManyGames(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(xq::ReadPgn(text).Games.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadEveryGame)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ListThenReadTheLast(benchmark::State& state) {
    const std::string text = ManyGames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const xq::PgnListing list = xq::ListPgn(text);
        benchmark::DoNotOptimize(xq::ReadListedPgn(list, list.Games.size() - 1).Games.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListThenReadTheLast)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
