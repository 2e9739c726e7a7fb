#pragma once
// The readable form of the books, from which the stored records are compiled.
//
//   # a comment runs to the end of its line
//   record 4 双车胁士(一)
//   board 6NGHINNNN NNN1H1NNN NNNNGNFNN NNNNNNNNN NNNNJNNNN
//         NNNNENNNN NNNNNNNNN NNNNNNNNN NNEN4NNNN NNNN54NNN
//   车四平五 马7退5 (炮5退3 车六进一) (将5平6 车六进一) 车六进一
//   end
//
// A record is "record ID TITLE", its position ("board" and the 90 board
// characters, blanks ignored, or "fen" and a FEN with Red at the bottom), its
// moves and "end". Moves are Chinese notation (Red's numbers in Chinese
// numerals, Black's in digits) or ICCS squares ("h2e2"); move numbers such as
// "1." are skipped. A bracketed line right after a move is an alternative to
// that move, from the same position; brackets nest. Every move is checked
// against the rules and every alternative against its place.
#include "game/game.h"
#include "game/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

struct CompiledBookRecord {
    i32 Id = 0;
    std::string TitleUtf8;
    std::string Title;  // GBK
    std::string Record; // the stored record text
    int SourceLine = 0;
};

// Compiles every record of one source text. name is used in the messages.
Result<std::vector<CompiledBookRecord>> CompileBookSource(std::string_view source,
                                                          std::string_view name);

// The move code for from -> to on the board (Red at the bottom) that decodes
// back to exactly that move: front/rear codes for two chariots, horses,
// cannons or soldiers in one column, plain codes otherwise.
std::optional<std::string> EncodeMove(Game& game, int from, int to);

// A line of move codes with the alternatives to each move.
struct CodeLine;
struct CodeNode {
    std::string Code;
    std::vector<CodeLine> Alternatives;
};
struct CodeLine {
    std::vector<CodeNode> Nodes;
};

// Appends a tree of codes to a record that holds its position: the main line,
// then each alternative line after a "Vnnn", numbered in the order their
// "Tnnn" markers appear. False, saying why, past 1000 alternatives.
bool LayOutBookRecord(const CodeLine& main, std::string& record, std::string& why);

// The code of one move in Chinese notation (UTF-8), checked only for form.
std::optional<std::string> ChineseToCode(std::string_view utf8);

} // namespace xq
