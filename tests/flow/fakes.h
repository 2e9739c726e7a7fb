#pragma once
// Scripted stand-ins for the window's outside world.
#include "flow/chess_form.h"
#include "text/codec.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xq::testing {

inline std::string Gbk(std::string_view utf8) {
    return FromUtf8(utf8, CodePage::Gbk);
}

class ScriptedDialogs : public Dialogs {
  public:
    std::vector<std::string> Shown; // every text shown, in UTF-8 (read as GBK)
    std::vector<std::string> Raw;   // the same texts as the form's bytes
    std::deque<bool> Answers;       // for questions and confirmations; No when empty
    std::optional<ModeAnswer> Mode;
    std::optional<std::string> SaveAs; // the file name the save dialog gives

    void Message(const std::string& text) override { Record(text); }
    bool Question(const std::string& text) override {
        Record(text);
        return Next();
    }
    bool Confirm(const ConfirmRequest& request) override {
        Record(request.Text);
        return Next();
    }
    std::optional<ModeAnswer> ChooseMode(const ModeRequest&) override { return Mode; }
    std::optional<std::string> SaveFileName() override { return SaveAs; }

  private:
    void Record(const std::string& text) {
        Raw.push_back(text);
        Shown.push_back(ToUtf8(text));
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
    void Play(std::string_view effect) override { Played.emplace_back(effect); }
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
    void Answer(int from, int to) {
        auto done = std::move(Done);
        Done = nullptr;
        done({from, to});
    }
};

// A form with fakes, created and with its start-up preparation finished.
struct FormFixture {
    ScriptedDialogs Dialog;
    RecordingSound Sounds;
    FixedMeasure Measure;
    ManualThinker Engine;
    std::unique_ptr<TChessForm> Form;

    explicit FormFixture(Settings settings = {}) {
        Form = std::make_unique<TChessForm>(FormPorts{&Dialog, &Sounds, &Measure, &Engine},
                                            settings, Environment{"box", "127.0.0.1", false, {}});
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
            if (item.What == ChatItem::Type::Text && item.Style == 2 && !item.Bytes.empty())
                out.push_back(ToUtf8(item.Bytes));
        return out;
    }
};

} // namespace xq::testing
