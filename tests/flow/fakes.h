#pragma once
// Scripted stand-ins for the window's outside world.
#include "flow/chess_form.h"
#include "records/file_bytes.h"
#include "text/codec.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xq::testing {

inline std::string Gbk(std::string_view utf8) {
    return FromUtf8(utf8, CodePage::Gbk);
}

// Answers every modal box from a script. Like the real program's nested event
// loop, it can let other events happen while a box is open: each function in
// WhileOpen runs inside the next box shown, one function a box.
class ScriptedDialogs : public Dialogs {
  public:
    std::vector<std::string> Shown; // every text shown, in UTF-8 (read as GBK)
    std::vector<std::string> Raw;   // the same texts as the form's bytes
    std::deque<bool> Answers;       // for questions and confirmations; No when empty
    std::optional<ModeAnswer> Mode;
    std::optional<std::string> SaveAs;             // the file name the save dialog gives
    std::optional<std::string> OpenAs;             // the file name the open dialog gives
    std::deque<std::optional<std::string>> Inputs; // answers of the text input box
    std::vector<InputRequest> InputsAsked;
    std::vector<NoticeRequest> Notices;
    std::deque<std::function<void()>> WhileOpen;
    int BookMenus = 0; // the book menu popped up
    // The settings dialog: the colours previewed in turn, then the answer.
    std::vector<std::int32_t> Previews;
    std::optional<SettingsChoice> SettingsAnswer;
    std::optional<SettingsChoice> SettingsShown;

    void Message(const std::string& text) override {
        Record(text);
        RunWhileOpen();
    }
    bool Question(const std::string& text) override {
        Record(text);
        RunWhileOpen();
        return Next();
    }
    bool Confirm(const ConfirmRequest& request) override {
        Record(request.Text);
        RunWhileOpen();
        return Next();
    }
    std::optional<ModeRequest> ModeAsked;
    std::optional<ModeAnswer> ChooseMode(const ModeRequest& request) override {
        ModeAsked = request;
        RunWhileOpen();
        return Mode;
    }
    std::optional<std::string> SaveFileName() override { return SaveAs; }
    std::optional<std::string> OpenFileName() override { return OpenAs; }
    void PopUpBookMenu() override { ++BookMenus; }
    std::optional<std::string> InputText(const InputRequest& request) override {
        InputsAsked.push_back(request);
        RunWhileOpen();
        if (Inputs.empty()) return std::nullopt;
        auto answer = Inputs.front();
        Inputs.pop_front();
        return answer;
    }
    void Notice(const NoticeRequest& request) override {
        Notices.push_back(request);
        Record(request.Text);
        RunWhileOpen();
    }
    std::optional<SettingsChoice> EditSettings(const SettingsChoice& current,
                                               std::function<void(std::int32_t)> preview) override {
        SettingsShown = current;
        for (std::int32_t colour : Previews) preview(colour);
        RunWhileOpen();
        return SettingsAnswer;
    }

  private:
    void Record(const std::string& text) {
        Raw.push_back(text);
        Shown.push_back(ToUtf8(text));
    }
    void RunWhileOpen() {
        if (WhileOpen.empty()) return;
        auto event = std::move(WhileOpen.front());
        WhileOpen.pop_front();
        event();
    }
    bool Next() {
        if (Answers.empty()) return false;
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

class RecordingSound : public Sound {
  public:
    std::vector<std::string> Played;
    void Play(SoundEffect effect) override { Played.emplace_back(EffectName(effect)); }
};

// The music player: counts what the form asks of it; the test ends a piece.
class FakeMusic : public Music {
  public:
    bool Works = true; // false: no device, sound font or file
    int Plays = 0;
    int Closes = 0;
    std::function<void()> Ended;
    bool Play(std::function<void()> ended) override {
        ++Plays;
        if (!Works) return false;
        Ended = std::move(ended);
        return true;
    }
    void Close() override {
        ++Closes;
        Ended = nullptr;
    }
    bool Playing() const { return static_cast<bool>(Ended); }
    void FinishPiece() {
        auto ended = std::move(Ended);
        Ended = nullptr;
        if (ended) ended();
    }
};

class FakeAttention : public Attention {
  public:
    bool Blinking = false;
    std::vector<int> IconFrames;
    void SetTrayBlinking(bool on) override { Blinking = on; }
    void SetWindowIconFrame(int frame) override { IconFrames.push_back(frame); }
};

// The connecting dialog: shown until the user's Esc or the form's Close.
class FakeConnectingDialog : public ConnectingDialog {
  public:
    int Shows = 0;
    void Show(std::function<void(bool)> closed) override {
        ++Shows;
        Closed = std::move(closed);
    }
    void Close() override { Finish(false); }
    bool IsShown() const override { return static_cast<bool>(Closed); }
    void PressEscape() { Finish(true); }

  private:
    void Finish(bool byUser) {
        auto closed = std::move(Closed);
        Closed = nullptr;
        if (closed) closed(byUser);
    }
    std::function<void(bool)> Closed;
};

// Six pixels a byte: a Chinese character is 12 wide.
class FixedMeasure : public TextMeasure {
  public:
    int Width(std::string_view bytes) const override { return 6 * static_cast<int>(bytes.size()); }
};

// Hands the think request to the test, which answers it when it likes.
class ManualThinker : public Thinker {
  public:
    std::function<void()> PrepareDone;
    std::function<void(ComputerMove)> Done;
    std::optional<Game> Searched;
    bool UsedBook = false;
    int Starts = 0;
    void Prepare(std::function<void()> done) override { PrepareDone = std::move(done); }
    void Start(const Game& game, bool useBook, ThinkTicks&,
               std::function<void(ComputerMove)> done) override {
        Searched.emplace(game);
        UsedBook = useBook;
        Done = std::move(done);
        ++Starts;
    }
    void Stop() override { Done = nullptr; }
    std::array<bool, 3> Levels{true, false, false};
    int LevelSet = 0;
    bool LevelAvailable(int level) const override {
        return level >= 1 && level <= 3 && Levels[level - 1];
    }
    void SetLevel(int level) override { LevelSet = level; }
    int NewGames = 0;
    void NewGame() override { ++NewGames; }
    std::vector<int> Budgets; // every SetMoveBudget, in order
    void SetMoveBudget(int ms) override { Budgets.push_back(ms); }
    std::vector<OutsideEngine> Chosen; // every ChooseOutsideEngine, in order
    void ChooseOutsideEngine(const OutsideEngine& engine) override { Chosen.push_back(engine); }
    void Answer(int from, int to, bool fellBack = false, EngineFault fault = EngineFault::None) {
        auto done = std::move(Done);
        Done = nullptr;
        done({MoveBetween(from, to), fellBack, fault});
    }
};

// The hint's engine as the test scripts it: the request is kept, answered
// when the test likes.
class ManualAnalyser : public Analyser {
  public:
    struct Request {
        std::unique_ptr<Game> Position;
        i16 Side = Red;
        int Lines = 0, TimeMs = 0;
        std::function<void(const AnalysisUpdate&)> OnUpdate;
    };
    std::vector<Request> Requests;
    int Stops = 0;
    void Analyse(const Game& game, i16 side, int lines, int timeMs,
                 std::function<void(const AnalysisUpdate&)> onUpdate) override {
        Requests.push_back(
            {std::make_unique<Game>(game), side, lines, timeMs, std::move(onUpdate)});
    }
    void Stop() override { ++Stops; }
    // The last request's final answer: `move` as its best line, or no line.
    void Answer(std::optional<BoardMove> move) {
        AnalysisUpdate update;
        update.Final = true;
        if (move) update.Lines.push_back({1, 8, 35, 0, {*move}});
        Requests.back().OnUpdate(update);
    }
};

// A monotonic clock that moves only when the test moves it.
class FakeTime : public TimeSource {
  public:
    long long Ms = 1'000'000;
    long long NowMs() const override { return Ms; }
};

// Record files held in memory. A path not held is read from, and written to, the
// disk as well when Disk is on, for the tests that lay real files.
class FakeFiles : public Files {
  public:
    std::map<std::string, std::string> Held;
    std::vector<std::string> Reads, Writes;
    bool Disk = true;
    bool RefuseWrites = false;

    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                    std::string& whyNot) override {
        Reads.push_back(path);
        if (auto it = Held.find(path); it != Held.end()) {
            if (it->second.size() > maxBytes) {
                whyNot = "too large";
                return std::nullopt;
            }
            return it->second;
        }
        if (!Disk) {
            whyNot = "no such file";
            return std::nullopt;
        }
        auto bytes = ReadFileBytes(path, maxBytes);
        if (!bytes) whyNot = bytes.Error();
        return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
    }
    bool Write(const std::string& path, std::string_view bytes, std::string& whyNot) override {
        Writes.push_back(path);
        if (RefuseWrites) {
            whyNot = "refused";
            return false;
        }
        if (Disk) {
            auto written = WriteFileBytes(path, bytes);
            if (!written) {
                whyNot = written.Error();
                return false;
            }
        }
        Held[path] = std::string(bytes);
        return true;
    }
};

class FakeClipboard : public Clipboard {
  public:
    std::string Held;
    void SetText(const std::string& utf8) override { Held = utf8; }
    std::string Text() const override { return Held; }
};

// A board text with the given pieces (square, BoardText character) on it.
inline std::string Board(std::initializer_list<std::pair<int, char>> pieces) {
    std::string text(90, 'N');
    for (auto [square, c] : pieces) text[square] = c;
    return text;
}

// A form with fakes, created and with its start-up preparation finished.
struct FormFixture {
    ScriptedDialogs Dialog;
    RecordingSound Sounds;
    FixedMeasure Measure;
    ManualThinker Engine;
    FakeMusic Tunes;
    FakeAttention Tray;
    FakeConnectingDialog Waiting;
    FakeFiles Disk;
    FakeClipboard Clip;
    FakeTime Time;
    ManualAnalyser Hinter;
    std::unique_ptr<TChessForm> Form;

    explicit FormFixture(Settings settings = {}, Transport* net = nullptr, int port = 5790,
                         BookLibrary* books = nullptr, bool big5 = false) {
        Form = std::make_unique<TChessForm>(
            FormPorts{&Dialog, &Sounds, &Measure, &Engine, net, &Waiting, &Tunes, &Tray, books,
                      &Disk, &Clip, &Time, &Hinter},
            settings, Environment{"box", "127.0.0.1", big5, {}, port});
        Form->FormCreate();
        Engine.PrepareDone();
    }

    // Picture pixels in the middle of a square.
    static std::pair<int, int> Centre(int square) {
        return {(square % 9) * 54 + 27, (square / 9) * 53 + 25 + 26};
    }
    void Drag(int from, int to) {
        auto [fx, fy] = Centre(from);
        auto [tx, ty] = Centre(to);
        Form->ChessPanelMouseDown(fx, fy, MouseButton::LeftButton);
        Form->ChessPanelDragOver(tx, ty);
        Form->ChessPanelEndDrag(tx, ty, true);
    }
    void Choose(PlayChoice play, std::string name = "") {
        Dialog.Mode = ModeAnswer{play, NetChoice::Server, std::move(name)};
        Form->NewLabelClick();
    }
    std::string Caption(const LabelState& label) const { return ToUtf8(label.Caption); }
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> out;
        for (const ChatItem& item : Form->Chat().Items())
            if (item.What == ChatItem::Type::Text && item.Style == ChatStyle::Body &&
                !item.Bytes.empty())
                out.push_back(ToUtf8(item.Bytes));
        return out;
    }
};

} // namespace xq::testing
