#pragma once
// What the main window's logic needs from the outside world. The Qt layer
// implements these; tests use scripted fakes.
#include "engine/search.h"
#include "game/game.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// Texts handed to these interfaces are bytes in the program's code page
// (GBK, or Big5 when the window shows Big5).

enum class PlayChoice { Network, Computer, SameMachine };
enum class NetChoice { Server, Client, Watcher };

struct ModeRequest {
    std::string ComputerName;
    bool Big5 = false;
};

struct ModeAnswer {
    PlayChoice Play = PlayChoice::Network;
    NetChoice Role = NetChoice::Server;
    std::string Name;
};

// A confirmation with caller-given button captions, title and style.
struct ConfirmRequest {
    std::string Text;
    std::string Title;
    std::string YesCaption;
    std::string NoCaption;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // One-button message box.
    virtual void Message(const std::string& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool Question(const std::string& text) = 0;
    virtual bool Confirm(const ConfirmRequest& request) = 0;
    // The mode dialog; nothing when it was not closed with OK.
    virtual std::optional<ModeAnswer> ChooseMode(const ModeRequest& request) = 0;
    // A file name to save a record under; nothing when cancelled.
    virtual std::optional<std::string> SaveFileName() = 0;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // "chess_move", "chess_eat", "JiangJun" or "chess_end".
    virtual void Play(std::string_view effect) = 0;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // Width in pixels of code-page bytes in the window's 8-point chat font.
    virtual int Width(std::string_view bytes) const = 0;
};

// The computer opponent. Start searches a copy of the game against the clock
// of ticks and calls done on the UI thread with the move found (from -1 when
// there is none).
struct ComputerMove {
    int From = -1;
    int To = -1;
};

class Thinker {
  public:
    virtual ~Thinker() = default;
    // The one-time preparation at start-up (tables, opening book).
    virtual void Prepare(std::function<void()> done) = 0;
    virtual void Start(const Game& game, bool useBook, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) = 0;
    // Stops a running think and waits for it; done is not called.
    virtual void Stop() = 0;
};

} // namespace xq
