// xqtool book ID: a built-in book record's title, start position and whole
// tree, the main line first, then every variation, move by move in Chinese.
#include "commands.h"
#include "options.h"

#include "game/fen.h"
#include "records/book_record.h"
#include "records/book_store.h"
#include "text/codec.h"

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

namespace xq::tool {

namespace {

// "3." before a Red move, "3..." before a Black one; ply counts from 0 at the
// record's start, whose first mover is given.
std::string MoveNumber(int ply, i16 firstSide, i16 side) {
    const int number = (ply + (firstSide == Black ? 1 : 0)) / 2 + 1;
    return std::to_string(number) + (side == Red ? "." : "...");
}

struct PendingLine {
    const BookLine* Line;
    int FirstPly;
    std::string Name;    // "main line", "variation 3"
    std::string Heading; // the name and where the line branches off
};

} // namespace

int BookCommand(Args args) {
    if (args.size() != 1) return Fail("usage: xqtool book ID");
    i32 id = 0;
    try {
        std::size_t used = 0;
        id = std::stoi(args[0], &used);
        if (used != args[0].size()) throw 0;
    } catch (const std::out_of_range&) {
        return Fail("ID " + args[0] + " is out of range (1..9999)");
    } catch (...) {
        return Fail("ID must be a number");
    }
    if (id <= 0 || id >= BookTitleBase) return Fail("ID " + args[0] + " is out of range (1..9999)");
    const std::string record = LoadBookRecord(id);
    if (record.empty()) return Fail("the books hold no record " + std::to_string(id));
    auto tree = ReadBookTree(record);
    if (!tree) return Fail(tree.Error());

    const BookLine& main = tree->Main;
    const i16 firstSide = main.Nodes.empty() ? Red : main.Nodes.front().Move.Side;
    std::printf("%s\n", ToUtf8(LoadBookRecord(BookTitleBase + id)).c_str());
    std::printf("fen %s\n", WriteFen(tree->Start, firstSide).c_str());

    std::deque<PendingLine> lines{{&main, 0, "main line", "main line"}};
    int variations = 0;
    bool faulty = false;
    while (!lines.empty()) {
        const PendingLine pending = lines.front();
        lines.pop_front();
        std::printf("%s\n", pending.Heading.c_str());
        int ply = pending.FirstPly;
        for (const BookNode& node : pending.Line->Nodes) {
            const std::string label =
                MoveNumber(ply, firstSide, node.Move.Side) + " " + ToUtf8(node.Move.Text);
            for (const BookLine& alternative : node.Alternatives) {
                const std::string name = "variation " + std::to_string(++variations);
                lines.push_back({&alternative, ply, name,
                                 name + ", instead of " + label + " in " + pending.Name});
            }
            std::printf("  %s\n", label.c_str());
            ++ply;
        }
        if (pending.Line->Ended) {
            std::printf("  END.\n");
        } else {
            std::printf("  fault: %s\n", pending.Line->Fault.c_str());
            faulty = true;
        }
    }
    return faulty ? 1 : 0;
}

} // namespace xq::tool
