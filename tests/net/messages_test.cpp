#include "net/messages.h"

#include "game/position.h"
#include "game/types.h"
#include "net/protocol.h"
#include "net/receive_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace xq {
namespace {

const std::string Head = "\x0F\x16\x0F\x16\x0F\x16";
const std::string End = "\x0B";
const std::string Board{StartBoardText};
const std::string Li = "\xC0\xEE"; // 李 in GBK

// The wire bytes of a message with the given keyword and payload.
std::string Wire(const std::string& body) {
    return Head + body + End;
}

std::string Body(const std::string& wire) {
    return wire.substr(Head.size(), wire.size() - Head.size() - 1);
}

// A built message as the receiver cuts it: without its end.
std::string Cut(std::string wire) {
    wire.pop_back();
    return wire;
}

// A message as written by the sender and as parsed by its receiver (squares
// turned by 180°).
struct Exchange {
    const char* Why;
    WireMessage Sent;
    std::string Bytes; // without head and end
    Receiver To;
    WireMessage Received;
};

std::vector<Exchange> Exchanges() {
    const auto game = [](GameMessage m) { return WireMessage{std::move(m)}; };
    return {
        {"Server", HostGreeting{Li}, "Server" + Li, Receiver::Challenger, HostGreeting{Li}},
        {"Enemy", ChallengerHello{"Li"}, "EnemyLi", Receiver::Host, ChallengerHello{"Li"}},
        {"Watcher to host", WatcherHello{"Wang"}, "WatcherWang", Receiver::Host,
         WatcherHello{"Wang"}},
        {"Watcher announced", WatcherHello{"Wang"}, "WatcherWang", Receiver::Watcher,
         WatcherHello{"Wang"}},
        {"HaveOne", ChallengerTaken{}, "HaveOne", Receiver::Challenger, ChallengerTaken{}},
        {"NotBegin", NotBegun{}, "NotBegin", Receiver::Watcher, NotBegun{}},
        {"Client", WatcherWelcome{Li, {Board, true, false}}, "Client" + Li + "\x13" + Board + "10",
         Receiver::Watcher, WatcherWelcome{Li, {Board, true, false}}},
        {"ToWQiMian", WatcherPosition{Board, false, true}, "ToWQiMian" + Board + "01",
         Receiver::Watcher, WatcherPosition{Board, false, true}},
        {"ToWQiMian at a set-up start", WatcherPosition{Board + "END.", true, true},
         "ToWQiMian" + Board + "END.11", Receiver::Watcher,
         WatcherPosition{Board + "END.", true, true}},
        {"TalkEne to host", ChallengerTalk{"hello"}, "TalkEnehello", Receiver::Host,
         ChallengerTalk{"hello"}},
        {"TalkEne to challenger", ChallengerTalk{Li}, "TalkEne" + Li, Receiver::Challenger,
         ChallengerTalk{Li}},
        {"TalkSer", HostTalk{"hi"}, "TalkSerhi", Receiver::Watcher, HostTalk{"hi"}},
        {"TalkWat to host", WatcherTalk{std::nullopt, "yo"}, "TalkWatyo", Receiver::Host,
         WatcherTalk{std::nullopt, "yo"}},
        {"TalkWat relayed", WatcherTalk{"Wang", "yo"}, "TalkWatWang\x13yo", Receiver::Challenger,
         WatcherTalk{"Wang", "yo"}},
        {"TalkWat relayed, empty name", WatcherTalk{"", "yo"}, "TalkWat\x13yo", Receiver::Watcher,
         WatcherTalk{"", "yo"}},
        {"QuitSer", HostQuit{}, "QuitSer", Receiver::Watcher, HostQuit{}},
        {"QuitCli", ChallengerQuit{}, "QuitCli", Receiver::Watcher, ChallengerQuit{}},
        {"QuitWat", WatcherQuit{"Wang"}, "QuitWatWang", Receiver::Challenger, WatcherQuit{"Wang"}},
        // 64 is row 7, column 1; 67 row 7, column 4.
        {"Move", game(Move{64, 67}), "0007242", Receiver::Host, game(Move{25, 22})},
        {"Move between corners", game(Move{0, 89}), "0008900", Receiver::Challenger,
         game(Move{89, 0})},
        {"StartRequest without handicap", game(StartRequest{}), "444", Receiver::Host,
         game(StartRequest{})},
        // The sender's left chariot (row 9, column 0) is the receiver's square 8.
        {"StartRequest with handicap",
         game(StartRequest{{{81, Chariot}, {82, Horse}, {89, Chariot}}}), "444095193895",
         Receiver::Challenger, game(StartRequest{{{8, Chariot}, {7, Horse}, {0, Chariot}}})},
        {"ResumeRequest", game(ResumeRequest{Board, {{0, 9}, {64, 67}}, false}),
         "777" + Board + "\x1E\x27^aEND.", Receiver::Host,
         game(ResumeRequest{Board, {{89, 80}, {25, 22}}, false})},
        {"Move with the mover's time", game(Move{64, 67, {{"t", "83000,0"}}}), "0007242;t=83000,0",
         Receiver::Host, game(Move{25, 22, {{"t", "83000,0"}}})},
        {"Terms to the host", TermsMessage{{{"tc", "600+5"}}}, "Terms;tc=600+5", Receiver::Host,
         TermsMessage{{{"tc", "600+5"}}}},
        {"Terms to the challenger", TermsMessage{{{"flag", "no"}, {"t", "1,0"}}},
         "Terms;flag=no;t=1,0", Receiver::Challenger, TermsMessage{{{"flag", "no"}, {"t", "1,0"}}}},
        {"ResumeRequest without plies", game(ResumeRequest{Board, {}, false}),
         "777" + Board + "END.", Receiver::Challenger, game(ResumeRequest{Board, {}, false})},
    };
}

TEST(Messages, BuildersWriteTheExactBytes) {
    for (const auto& e : Exchanges()) EXPECT_EQ(Build(e.Sent), Wire(e.Bytes)) << e.Why;
}

TEST(Messages, ReceiverParsesWhatTheSenderBuilt) {
    for (const auto& e : Exchanges()) {
        const auto parsed = ParseMessage(Cut(Build(e.Sent)), e.To);
        ASSERT_TRUE(parsed) << e.Why;
        EXPECT_EQ(*parsed, e.Received) << e.Why;
    }
}

TEST(Messages, EveryGameSignal) {
    const std::pair<GameCode, std::string> codes[] = {
        {GameCode::TakeBackRequest, "ddd"}, {GameCode::TakeBackAccept, "eee"},
        {GameCode::TakeBackRefuse, "fff"},  {GameCode::DrawOffer, "ggg"},
        {GameCode::DrawAccept, "hhh"},      {GameCode::DrawRefuse, "iii"},
        {GameCode::Resign, "jjj"},          {GameCode::SwapRequest, "111"},
        {GameCode::SwapAccept, "222"},      {GameCode::SwapRefuse, "333"},
        {GameCode::StartRefuse, "555"},     {GameCode::StartAccept, "666"},
        {GameCode::ResumeAccept, "888"},    {GameCode::ResumeRefuse, "999"},
        {GameCode::SetupRequest, "aaa"},    {GameCode::SetupAccept, "bbb"},
        {GameCode::SetupRefuse, "ccc"},
    };
    for (const auto& [code, bytes] : codes) {
        EXPECT_EQ(Build(GameSignal{code}), Wire(bytes)) << bytes;
        for (auto to : {Receiver::Host, Receiver::Challenger}) {
            const auto parsed = ParseMessage(Head + bytes, to);
            ASSERT_TRUE(parsed) << bytes;
            EXPECT_EQ(*parsed, WireMessage{GameMessage{GameSignal{code}}}) << bytes;
        }
    }
}

TEST(Messages, ResumeRequestFromARecordText) {
    const std::string record = Board + "\x1E\x27"
                                       "END.";
    EXPECT_EQ(BuildResumeRequest(record), Wire("777" + record));
    EXPECT_EQ(BuildResumeRequest(Board + "\x1E\x0B\x27"
                                         "END."),
              Wire("777" + record))
        << "a damaged file must not end the message early";
}

TEST(Messages, OutgoingTextsCannotBreakTheFraming) {
    // Every framing byte, and the old peers' mark, inside names and texts.
    const std::string nasty = "a\x0B"
                              "b\x0F\x16"
                              "c\x13\x11\x14\x0B\x14\x11\x0B\x16\x0B"
                              "d";
    const WireMessage messages[] = {
        HostGreeting{nasty},
        ChallengerHello{nasty},
        WatcherHello{nasty},
        WatcherWelcome{nasty, {Board + nasty, true, true}},
        WatcherPosition{Board + nasty, false, false},
        ChallengerTalk{nasty},
        HostTalk{nasty},
        WatcherTalk{std::nullopt, nasty},
        WatcherTalk{nasty, nasty},
        WatcherQuit{nasty},
        GameMessage{ResumeRequest{Board + nasty, {}, false}},
    };
    for (const auto& m : messages) {
        const std::string bytes = Build(m);
        EXPECT_EQ(bytes.find('\x0B'), bytes.size() - 1) << Body(bytes);
        EXPECT_EQ(bytes.find("\x0F\x16", Head.size()), std::string::npos) << Body(bytes);
        EXPECT_EQ(bytes.find('\x11'), std::string::npos) << Body(bytes);
        EXPECT_EQ(bytes.find('\x14'), std::string::npos) << Body(bytes);
        const auto separators = std::count(bytes.begin(), bytes.end(), '\x13');
        const bool twoFields =
            std::holds_alternative<WatcherWelcome>(m) ||
            (std::holds_alternative<WatcherTalk>(m) && std::get<WatcherTalk>(m).Name.has_value());
        EXPECT_EQ(separators, twoFields ? 1 : 0) << Body(bytes);
    }
    const auto relay = ParseMessage(Cut(Build(WatcherTalk{nasty, nasty})), Receiver::Challenger);
    ASSERT_TRUE(relay);
    EXPECT_EQ(*relay, (WireMessage{WatcherTalk{"abcd", "abcd"}}));
}

// A message body after the head, who receives it, and what it must parse to.
struct ParseCase {
    const char* Why;
    std::string Body;
    Receiver To;
    WireMessage Expected;
};

template <std::size_t N> void ExpectParsed(const ParseCase (&cases)[N]) {
    for (const auto& c : cases) {
        const auto parsed = ParseMessage(Head + c.Body, c.To);
        ASSERT_TRUE(parsed) << c.Why;
        EXPECT_EQ(*parsed, c.Expected) << c.Why;
    }
}

TEST(Messages, KeywordsInsideTextsDoNotTrigger) {
    const ParseCase cases[] = {
        {"host: a watcher's line that names other keywords", "TalkWatEnemy Watcher 000",
         Receiver::Host, WatcherTalk{std::nullopt, "Enemy Watcher 000"}},
        {"host: the challenger's line", "TalkEne000ddd", Receiver::Host, ChallengerTalk{"000ddd"}},
        {"challenger: a line naming Server", "TalkEneServer says", Receiver::Challenger,
         ChallengerTalk{"Server says"}},
        {"watcher: a relayed line with a position keyword", "TalkWatWang\x13ToWQiMian",
         Receiver::Watcher, WatcherTalk{"Wang", "ToWQiMian"}},
        {"watcher: the text keeps later separators",
         "TalkWatWang\x13"
         "a\x13"
         "b",
         Receiver::Watcher,
         WatcherTalk{"Wang", "a\x13"
                             "b"}},
        {"a handicap that contains 000 is a start request", "444000", Receiver::Host,
         GameMessage{StartRequest{{{89, 0}}}}},
    };
    ExpectParsed(cases);
}

TEST(Messages, TheSidesKeywordOrderDecidesBetweenTwoThatFit) {
    // Not our messages: two keywords both start within the first eight bytes.
    const std::string mark = "\x0F\x16";
    struct Case {
        const char* Why;
        std::string Message;
        Receiver To;
        std::optional<WireMessage> Expected;
    };
    const Case cases[] = {
        {"host tests Enemy before Watcher", "WatcherEnemy" + mark, Receiver::Host,
         ChallengerHello{mark}},
        {"joining side tests Server before Client", "ClientServer" + mark, Receiver::Watcher,
         HostGreeting{mark}},
        {"keywords come before game codes", "000TalkEne" + mark, Receiver::Host,
         ChallengerTalk{mark}},
        {"000 comes before ddd, and an unusable move is dropped", "ddd000" + mark,
         Receiver::Challenger, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMessage(c.Message, c.To), c.Expected) << c.Why;
}

TEST(Messages, UsableOddities) {
    // What a peer may send that we never do, and that can still be used.
    const ParseCase cases[] = {
        {"move digits followed by more", "00072429", Receiver::Host, GameMessage{Move{25, 22}}},
        {"a reply with a payload", "dddx", Receiver::Challenger,
         GameMessage{GameSignal{GameCode::TakeBackRequest}}},
        {"one character before the handicap groups", "444x095", Receiver::Host,
         GameMessage{StartRequest{{{8, Chariot}}}}},
        {"two characters before the handicap groups", "44412095", Receiver::Host,
         GameMessage{StartRequest{{{8, Chariot}}}}},
        {"a handicap of only a leftover", "44412", Receiver::Host, GameMessage{StartRequest{}}},
        {"position digits other than 0 and 1", "ToWQiMian" + Board + "20", Receiver::Watcher,
         WatcherPosition{Board, true, false}},
        {"anything after the record's end", "777" + Board + "END.junk", Receiver::Host,
         GameMessage{ResumeRequest{Board, {}, false}}},
    };
    ExpectParsed(cases);
}

TEST(Messages, AGamesEndRidesInThePartOfAPositionEveryWatcherSkips) {
    struct Case {
        GameEndNote Note;
        const char* Tail;
    };
    const Case cases[] = {
        {{GameEndKind::Resignation, true}, "OVER1H10"},
        {{GameEndKind::Resignation, false}, "OVER1C10"},
        {{GameEndKind::Draw, false}, "OVER2-10"},
        {{GameEndKind::Flag, true}, "OVER3H10"},
        {{GameEndKind::Flag, false}, "OVER3C10"},
    };
    for (const Case& c : cases) {
        const std::string wire = Build(EndedPosition(Board, true, c.Note));
        EXPECT_EQ(wire, Wire("ToWQiMian" + Board + c.Tail));
        const auto parsed = ParseMessage(Cut(wire), Receiver::Watcher);
        ASSERT_TRUE(parsed);
        const auto* position = std::get_if<WatcherPosition>(&*parsed);
        ASSERT_TRUE(position);
        // What a watcher that knows no note reads: the board and the two digits.
        EXPECT_EQ(position->Text.substr(0, SquareCount), Board);
        EXPECT_TRUE(position->HostRed);
        EXPECT_FALSE(position->HostToMove);
        EXPECT_EQ(EndNoteOf(*position), c.Note);
    }
    // Plain positions and the start of a set-up game carry no note.
    EXPECT_FALSE(EndNoteOf(WatcherPosition{Board, true, true}));
    EXPECT_FALSE(EndNoteOf(WatcherPosition{Board + "END.", true, true}));
    EXPECT_FALSE(EndNoteOf(WatcherPosition{Board + "OVER1X", true, true}));
}

// What an older program reads of the extensions: a move's squares and nothing
// else; a "Terms" message matches none of its keywords or game codes.
TEST(Messages, TermsAreWhatOlderPeersSkip) {
    const std::string move = Cut(Build(Move{64, 67, {{"t", "83000,0"}, {"x", "1"}}}));
    const auto parsed = ParseGameMessage(move);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::get<Move>(*parsed).From, 25);
    EXPECT_EQ(std::get<Move>(*parsed).To, 22);
    const std::string terms = Cut(Build(TermsMessage{{{"tc", "1200/30x3"}, {"flag", "claim"}}}));
    EXPECT_FALSE(ParseGameMessage(terms)) << "no game code";
    for (std::string_view keyword :
         {"Server", "Enemy", "Watcher", "HaveOne", "NotBegin", "ToWQiMian", "Client", "TalkEne",
          "TalkSer", "TalkWat", "QuitSer", "QuitCli", "QuitWat"}) {
        std::string copy = terms;
        EXPECT_FALSE(MatchKeyword(copy, keyword)) << keyword;
    }
    // A position with the clocks reads as the plain position to any watcher.
    const WatcherPosition timed =
        PositionWithTerms(Board, true, false, {{"tc", "60+0"}, {"red", "50000,0"}});
    const auto seen = ParseMessage(Cut(Build(timed)), Receiver::Watcher);
    ASSERT_TRUE(seen);
    const auto& position = std::get<WatcherPosition>(*seen);
    EXPECT_EQ(position.Text.substr(0, SquareCount), Board);
    EXPECT_FALSE(EndNoteOf(position));
    EXPECT_EQ(TermsOf(position), (TermList{{"tc", "60+0"}, {"red", "50000,0"}}));
}

TEST(Messages, TermsKeepToTheirRules) {
    struct Case {
        const char* Text;
        TermList Read;
    };
    const std::vector<Case> cases{
        {"", {}},
        {";a=1;b=2", {{"a", "1"}, {"b", "2"}}},
        {";a=", {{"a", ""}}},
        {"junk;a=1", {{"a", "1"}}},
        {";A=1;=2;a;toolongkey=1;b=2", {{"b", "2"}}},
        {";a=1=2;b=\x01", {}},
        {";a=1;a=1;a=1;a=1;a=1;a=1;a=1;a=1;a=1;a=1", TermList(MaxTerms, Term{"a", "1"})},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTerms(c.Text), c.Read) << c.Text;
    // What breaks the rules is not written.
    EXPECT_EQ(WriteTerms({{"ok", "1"}, {"Bad", "1"}, {"v", "a;b"}, {"w", std::string(41, 'x')}}),
              ";ok=1");
}

TEST(Messages, DamagedInputIsDropped) {
    std::string badBoard = Board;
    badBoard[17] = 'Z';
    struct Case {
        const char* Why;
        std::string Message; // head included where there is one
        Receiver To;
    };
    const Case cases[] = {
        {"no HeadMark", "0007242", Receiver::Host},
        {"unknown keyword", Head + "xyz7242", Receiver::Challenger},
        {"keyword too far from the head", Head + "  0007242", Receiver::Host},
        {"empty message", "", Receiver::Host},
        {"head only", Head, Receiver::Watcher},
        {"move truncated", Head + "000724", Receiver::Host},
        {"move without squares", Head + "000", Receiver::Host},
        {"move to column 9", Head + "0007292", Receiver::Host},
        {"move with a letter", Head + "00072a2", Receiver::Host},
        {"handicap with column 9", Head + "444905", Receiver::Host},
        {"handicap with a letter for the kind", Head + "44409x", Receiver::Host},
        {"handicap with one bad group of two", Head + "444095:95", Receiver::Host},
        {"record with a short board", Head + "777" + Board.substr(0, 89), Receiver::Host},
        {"record with a foreign board character", Head + "777" + badBoard + "END.", Receiver::Host},
        {"position with one digit", Head + "ToWQiMian" + Board + "1", Receiver::Watcher},
        {"position with a letter for a digit", Head + "ToWQiMian" + Board + "1x",
         Receiver::Watcher},
        {"position with a short board", Head + "ToWQiMian" + Board.substr(0, 88) + "10",
         Receiver::Watcher},
        {"position with a foreign board character", Head + "ToWQiMian" + badBoard + "10",
         Receiver::Watcher},
        {"position to a challenger", Head + "ToWQiMian" + Board + "10", Receiver::Challenger},
        {"position to the host", Head + "ToWQiMian" + Board + "10", Receiver::Host},
        {"welcome without a separator", Head + "ClientLi" + Board + "10", Receiver::Watcher},
        {"welcome with a short position", Head + "ClientLi\x13" + Board.substr(0, 50) + "10",
         Receiver::Watcher},
        {"relayed chat without a separator", Head + "TalkWatWang", Receiver::Challenger},
        {"a joining side's keyword at the host", Head + "ServerLi", Receiver::Host},
        {"a host's keyword at the joining side", Head + "EnemyLi", Receiver::Challenger},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMessage(c.Message, c.To), std::nullopt) << c.Why;
}

TEST(Messages, DamagedRecordsAreMarked) {
    const auto plies = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\x1E\x27"; // 0 -> 9
        return s;
    };
    struct Case {
        const char* Why;
        std::string Payload;
        std::size_t Plies;
        bool Damaged;
    };
    const Case cases[] = {
        {"three plies", plies(3) + "END.", 3, false},
        {"300 plies", plies(300) + "END.", 300, false},
        {"301 plies", plies(301) + "END.", 300, true},
        {"no terminator", plies(2), 2, true},
        {"terminator cut short", plies(2) + "END", 3, true},
        {"an odd byte before the end", plies(2) + "\x1E", 2, true},
        {"a ply byte below 30", plies(1) + "\x1D\x27" + plies(1) + "END.", 1, true},
        {"a ply byte above 119",
         plies(1) + "\x1E\x78"
                    "END.",
         1, true},
        {"terminator only where a ply starts",
         plies(1) + "\x1E"
                    "END."
                    "X"
                    "END.",
         4, false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseGameMessage(Head + "777" + Board + c.Payload);
        ASSERT_TRUE(parsed) << c.Why;
        const auto& request = std::get<ResumeRequest>(*parsed);
        EXPECT_EQ(request.Board, Board) << c.Why;
        EXPECT_EQ(request.Plies.size(), c.Plies) << c.Why;
        EXPECT_EQ(request.Damaged, c.Damaged) << c.Why;
        if (!request.Plies.empty()) {
            EXPECT_EQ(request.Plies.front(), (BoardMove{89, 80})) << c.Why;
        }
    }
}

TEST(Messages, StreamOfEveryMessageSurvivesAnyChunking) {
    std::string stream;
    for (const auto& e : Exchanges()) stream += Build(e.Sent);
    for (std::size_t chunk : {1u, 2u, 7u, 100u, 100000u}) {
        ReceiveBuffer buffer;
        std::vector<std::string> got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            ASSERT_EQ(buffer.Append(std::string_view(stream).substr(at, chunk)),
                      ReceiveBuffer::Status::Ok);
            while (auto m = buffer.Next()) got.push_back(*m);
        }
        const auto exchanges = Exchanges();
        ASSERT_EQ(got.size(), exchanges.size()) << chunk;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto parsed = ParseMessage(got[i], exchanges[i].To);
            ASSERT_TRUE(parsed) << exchanges[i].Why;
            EXPECT_EQ(*parsed, exchanges[i].Received) << exchanges[i].Why;
        }
    }
}

} // namespace
} // namespace xq
