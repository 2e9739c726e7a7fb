#pragma once
// Saving the game on the board as a record file.
namespace xq {

class FormCore;

class RecordSaving {
  public:
    explicit RecordSaving(FormCore& core) : Core(core) {}

    // "保存" of the board's right-click menu.
    void BaoCunClick();
    // Asks for a file name and writes the record; false when nothing was written.
    bool SaveRecordFile();

  private:
    FormCore& Core;
};

} // namespace xq
