// Book record texts from arbitrary bytes.
//
// Input: bytes 0-1 a cursor, byte 2 whether a choice is pending, the rest is
// the record. Besides the sanitizers, it checks that every place
// ExamineCursor gives holds a whole move code inside the record, in the
// layout the tokens ask for, that a fault leaves the choices alone, and
// that the tree read from the record only names places and squares that exist.
#include "fuzz_support.h"

#include "records/book_record.h"
#include "records/record_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using namespace xq;
using xq::fuzz::Check;

std::string_view TokenAt(std::string_view record, i32 place) {
    if (place < 1 || static_cast<std::size_t>(place) - 1 + 4 > record.size()) return {};
    return record.substr(static_cast<std::size_t>(place) - 1, 4);
}

bool IsMoveCode(std::string_view token) {
    return token.size() == 4 && token != RecordEnd && token[0] != 'T' && token[0] != 'V';
}

void CheckExamination(std::string_view record, i32 cursor, bool pending) {
    BranchChoices choices;
    choices.BranchCount = -7;
    choices.BranchPositions.fill(-7);
    const BranchChoices untouched = choices;
    const Examination e = ExamineCursor(record, cursor, pending, choices);
    const std::string_view token = TokenAt(record, cursor);
    switch (e.What) {
    case CursorAt::End:
        Check(e.Choices == 0 && token == RecordEnd);
        Check(choices.BranchCount == untouched.BranchCount &&
              choices.BranchPositions == untouched.BranchPositions);
        return;
    case CursorAt::Fault:
    case CursorAt::ChoiceAwaited:
        Check(e.Choices == 0);
        Check(e.What != CursorAt::ChoiceAwaited || (pending && token.starts_with('T')));
        Check(choices.BranchCount == untouched.BranchCount &&
              choices.BranchPositions == untouched.BranchPositions);
        return;
    case CursorAt::Move:
        Check(e.Choices == 1 && choices.BranchPositions[0] == cursor && IsMoveCode(token));
        return;
    case CursorAt::BranchPoint:
        break;
    }
    // Markers "Tnnn" at the cursor, then the main move; each choice begins
    // right after its "Vnnn", past the position.
    Check(e.Choices >= 2 && e.Choices <= MaxBranchChoices && e.Choices == choices.BranchCount);
    const i32 markers = e.Choices - 1;
    Check(choices.BranchPositions[0] == cursor + 4 * markers);
    Check(IsMoveCode(TokenAt(record, choices.BranchPositions[0])));
    for (i32 i = 1; i <= markers; ++i) {
        const std::string_view marker = TokenAt(record, cursor + 4 * (i - 1));
        Check(marker.size() == 4 && marker[0] == 'T');
        const i32 start = choices.BranchPositions[static_cast<std::size_t>(i)];
        Check(start > SquareCount + 4);
        const std::string_view opening = TokenAt(record, start - 4);
        Check(opening.size() == 4 && opening[0] == 'V' && opening.substr(1) == marker.substr(1));
        Check(IsMoveCode(TokenAt(record, start)));
    }
}

void CheckLine(std::string_view record, const BookLine& line, int depth) {
    Check(depth <= 100);
    Check(line.Ended != !line.Fault.empty());
    for (std::size_t i = 0; i < line.Nodes.size(); ++i) {
        const BookNode& node = line.Nodes[i];
        Check(node.Move.Code == TokenAt(record, node.Move.Position));
        Check(IsMoveCode(node.Move.Code));
        // Only a line's last node may be one that did not decode.
        if (i + 1 < line.Nodes.size() || line.Ended) {
            Check(IsSquare(node.Move.From) && IsSquare(node.Move.To));
            Check(node.Move.From != node.Move.To);
        }
        for (const BookLine& alternative : node.Alternatives)
            CheckLine(record, alternative, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::int16_t cursor = 0;
    std::memcpy(&cursor, data, sizeof cursor);
    const bool pending = (data[2] & 1) != 0;
    const std::string_view record = fuzz::Bytes(data + 3, size - 3);

    CheckExamination(record, cursor, pending);
    CheckExamination(record, FirstTokenCursor, pending);

    const auto tree = ReadBookTree(record);
    Check(tree.Ok() == (record.size() >= SquareCount));
    if (tree.Ok()) CheckLine(record, tree->Main, 0);
    return 0;
}
