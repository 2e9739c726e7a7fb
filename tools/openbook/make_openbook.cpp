// make_openbook: compiles the opening lines of a text file into the book file.
//
// The text holds a tree of lines in ICCS moves, Red at the bottom, Red first.
// A row continues the nearest row above it that is indented less; every row
// that nothing continues ends one line of the book. "#" starts a comment.
//
//   h2e2 h9g7 h0g2 i9h9 i0h0 b9c7      # central cannon against screen horses
//     c3c4 g6g5 h0h6 h7i7              # -> one line of 10 plies
//     b0c2 c6c5 a0b0 a9b9              # -> another
//
// Every move is checked to be legal where it is played; a line shorter than 10
// plies, longer than 50, or given twice is an error.
//
// usage: make_openbook INPUT.txt OUTPUT.dat
//        make_openbook --list INPUT.txt    (prints every line: source row, then the moves)
#include "engine/opening_book.h"
#include "game/fen.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace xq;

constexpr int MinPlies = 10;

struct Row {
    int Indent;
    int LineNumber;
    std::vector<std::string> Moves;
};

int Material(const Game& g, i16 side) {
    // Rough values in tenths of a soldier, only to flag lopsided lines.
    constexpr int Value[7] = {10, 20, 20, 40, 45, 90, 0};
    int sum = 0;
    for (int s = 0; s < SquareCount; ++s)
        if (g.BoardColor[s] == side && g.BoardKind[s] != Empty) sum += Value[g.BoardKind[s]];
    return sum;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_openbook INPUT.txt OUTPUT.dat | --list INPUT.txt\n");
        return 2;
    }
    const bool list = std::string_view(argv[1]) == "--list";
    if (list) ++argv;
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_openbook: cannot read %s\n", argv[1]);
        return 2;
    }
    std::vector<Row> rows;
    int lineNumber = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (text.find('\t') < first) {
            std::fprintf(stderr, "%s:%d: indent with spaces\n", argv[1], lineNumber);
            return 1;
        }
        Row row{static_cast<int>(first), lineNumber, {}};
        std::istringstream words(text);
        for (std::string w; words >> w;) row.Moves.push_back(w);
        rows.push_back(std::move(row));
    }

    std::vector<std::vector<MoveNumber>> lines;
    std::set<std::vector<MoveNumber>> seen;
    std::vector<const Row*> path;
    int errors = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        while (!path.empty() && path.back()->Indent >= row.Indent) path.pop_back();
        path.push_back(&row);
        const bool leaf = r + 1 == rows.size() || rows[r + 1].Indent <= row.Indent;
        if (!leaf) continue;

        auto game = std::make_unique<Game>();
        auto start = ParseFen(StartFen);
        static_cast<Position&>(*game) = start->Board;
        std::vector<MoveNumber> line;
        i16 side = Red;
        bool ok = true;
        for (const Row* part : path) {
            for (const std::string& name : part->Moves) {
                const int from = name.size() == 4 ? ParseSquareName(name.substr(0, 2)) : -1;
                const int to = name.size() == 4 ? ParseSquareName(name.substr(2, 2)) : -1;
                if (from < 0 || to < 0 || !game->IsLegalMove(from, to, side)) {
                    std::fprintf(stderr, "%s:%d: %s is not a legal move after %zu plies\n", argv[1],
                                 part->LineNumber, name.c_str(), line.size());
                    ok = false;
                    break;
                }
                game->MakeMove(from, to);
                game->Ply = 0;
                game->CountPieces();
                line.push_back(from * 100 + to);
                side = static_cast<i16>(1 - side);
            }
            if (!ok) break;
        }
        if (!ok) {
            ++errors;
            continue;
        }
        if (std::ssize(line) < MinPlies || std::ssize(line) > BookLineLength) {
            std::fprintf(stderr, "%s:%d: a line of %zu plies (needs %d..%d)\n", argv[1],
                         row.LineNumber, line.size(), MinPlies, BookLineLength);
            ++errors;
            continue;
        }
        if (!seen.insert(line).second) {
            std::fprintf(stderr, "%s:%d: this line is already in the book\n", argv[1],
                         row.LineNumber);
            ++errors;
            continue;
        }
        const int balance = Material(*game, Red) - Material(*game, Black);
        if (balance > 10 || balance < -10)
            std::fprintf(stderr, "%s:%d: warning: material ends %+.1f soldiers for Red\n", argv[1],
                         row.LineNumber, balance / 10.0);
        if (list) {
            std::printf("%d", row.LineNumber);
            for (MoveNumber m : line) std::printf(" %s", MoveName(m / 100, m % 100).c_str());
            std::printf("\n");
        }
        lines.push_back(std::move(line));
    }
    if (errors > 0) {
        std::fprintf(stderr, "make_openbook: %d bad lines, nothing written\n", errors);
        return 1;
    }
    if (list) return 0;

    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& line : lines) {
            std::array<unsigned char, BookRecordBytes> bytes{};
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto v = static_cast<std::uint16_t>(line[i]);
                bytes[2 * i] = static_cast<unsigned char>(v & 0xff);
                bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
            }
            out.write(reinterpret_cast<const char*>(bytes.data()), BookRecordBytes);
        }
        if (!out) {
            std::fprintf(stderr, "make_openbook: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, argv[2], error);
    if (error) {
        std::fprintf(stderr, "make_openbook: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("make_openbook: %zu lines\n", lines.size());
    return 0;
}
