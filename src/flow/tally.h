#pragma once
// The tally of network games: won, lost and drawn, kept in the settings file.
namespace xq {

class FormCore;

class Tally {
  public:
    explicit Tally(FormCore& core) : Core(core) {}
    // "战况": the three counts in a box titled "战报".
    void ZhanKuangClick();

  private:
    FormCore& Core;
};

} // namespace xq
