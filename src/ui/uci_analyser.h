#pragma once
// Analysis by "高级"'s outside engine over UCI, and the choice of the analyser
// from the settings. The engine speaks through the same link and session as
// when it plays; when it is not there, cannot be started, dies, speaks
// nonsense or goes silent, "中级" analyses in its place and every update
// says so in its note. Notes are fixed texts in UTF-8 (flow/texts.h): show
// them through FixedText.
#include "engine/built_in_analyser.h"
#include "text/settings_file.h"
#include "uci_thinker.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace xq {

class UciAnalyser : public QObject, public Analyser {
    Q_OBJECT
  public:
    // `engine`: the program (its arguments split at spaces; empty when none is
    // configured), threads and table. `post` brings the stand-in's updates to
    // the UI thread. `allowanceMs`: the longest the engine may stay silent
    // while it searches.
    UciAnalyser(OutsideEngine engine, Poster post, int allowanceMs = UciStartAllowanceMs);
    // The protocol over `device`, with no process.
    UciAnalyser(QIODevice& device, Poster post, int allowanceMs);
    ~UciAnalyser() override;

    void Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                 std::function<void(const AnalysisUpdate&)> onUpdate) override;
    void Stop() override;

    // "中级" analyses instead, for the rest of this analyser's life.
    bool StandingIn() const { return Off; }
    int Launches() const { return Link.Launches(); }

  private:
    struct Request {
        ComputerFrame Frame;
        i16 Side = Red;
        int Lines = 1;
        std::unique_ptr<Game> Shown;
        int TimeMs = 0;
        std::function<void(const AnalysisUpdate&)> OnUpdate;
        AnalysisUpdate Last; // the lines so far, by rank
        bool Unsent = false; // Last has lines not yet handed on
        // The lines of the last iteration before the one under way: a search
        // stopped inside an iteration still ends with as many lines as asked.
        std::vector<AnalysisLine> Before;
    };
    void Informed(const UciInfo& info);
    void Answered();
    // The engine cannot serve: "中级" takes over, with `why` as the note.
    void StandIn(std::string_view why);
    void Send(bool final);

    UciLink Link;
    int AllowanceMs;
    BuiltInAnalyser Own;
    bool Off = false;
    std::optional<Request> Current;
};

// The analyser the settings choose: the outside engine when "高级" is the
// level, else "中级" with the settings' threads and table.
std::unique_ptr<Analyser> MakeAnalyser(const Settings& settings, Poster post);

} // namespace xq
