#pragma once
// The state of the main window's controls, as the logic sets it and the view
// shows it.
#include <array>
#include <string>
#include <vector>

namespace xq {

enum class LabelColor { Normal, RedText, GreenText };

struct LabelState {
    std::string Caption; // code-page bytes
    bool Enabled = true;
    bool Visible = true;
    LabelColor Color = LabelColor::Normal;
};

// Items of the board's right-click arrangement menu.
enum class MenuItem { XuPan, Save, BaiJu, Swap, RangZi, ChongLaiRangZi, TiShi, Count };

enum class BoardCursor { Arrow, Hand };

struct FormControls {
    std::string Caption;
    LabelState NewLabel, DrawLabel, SetLabel, RepentLabel, FailLabel, EndLabel;
    LabelState NextLabel, BackLabel, ReadLabel, XuanShuLabel;
    LabelState TiShiLabel; // "提示"
    LabelState MyLabel, EnemyLabel, VsLabel;
    LabelState MyTimeLabel1, EnemyTimeLabel1, MyBuFaLabel1, EnemyBuFaLabel1;
    LabelState IPLabel;
    std::array<bool, static_cast<int>(MenuItem::Count)> MenuEnabled{};
    bool TurnMarkerVisible = false;
    int TurnMarkerX = 0;
    int TurnMarkerY = 0;
    BoardCursor Cursor = BoardCursor::Arrow;
    bool Closed = false;

    // The research room: the book menu (its chosen item 1..9, 0 for none), the
    // record list with its horizontal scroll range in pixels, and whether
    // QiJuTimer runs.
    std::vector<std::string> BookMenuItems; // captions, code-page bytes
    int BookChecked = 0;
    std::vector<std::string> QiJuListItems;
    int QiJuListScrollWidth = 0;
    bool QiJuTimerEnabled = false;

    bool& Menu(MenuItem item) { return MenuEnabled[static_cast<int>(item)]; }
    bool Menu(MenuItem item) const { return MenuEnabled[static_cast<int>(item)]; }
};

// Place of the "VS" label on the play page; the turn marker stands 60 pixels
// left of it beside this player's name, 120 further right beside the opponent's.
inline constexpr int VsLabelLeft = 107;
inline constexpr int VsLabelTop = 107;
inline constexpr int TurnMarkerLeft = VsLabelLeft - 60;

} // namespace xq
