#include "fakes.h"

#include "records/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace xq {
namespace {

using testing::FormFixture;

class SaveRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir =
            std::filesystem::temp_directory_path() / ("qarvel_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::filesystem::path Dir;
};

TEST_F(SaveRecord, ThreePliesFromTheMenuAreAHundredBytes) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    f.Drag(7, 24);
    f.Drag(88, 69);
    const auto path = (Dir / "game.cnc").string();
    f.Dialog.SaveAs = path;
    f.Form->BaoCunClick();
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
    auto text = ReadRecordFile(path);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(*text, std::string(StartBoardText) + "da%6vc" + "END.");
}

TEST_F(SaveRecord, AtTheEndOfAGameWhenTheUserAgrees) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    const auto path = (Dir / "resigned.cnc").string();
    f.Dialog.SaveAs = path;
    f.Dialog.Answers = {true, true}; // resign, then save
    f.Form->FailLabelClick();
    f.Form->ChessTimerTimer();
    auto text = ReadRecordFile(path);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(text->size(), 96u);
}

TEST_F(SaveRecord, AnUnwritablePlaceIsToldAndNothingIsLeft) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    f.Dialog.SaveAs = (Dir / "no such folder" / "x.cnc").string();
    f.Dialog.Shown.clear();
    f.Form->BaoCunClick();
    ASSERT_EQ(f.Dialog.Shown.size(), 1u);
    EXPECT_EQ(f.Dialog.Shown[0].rfind("对局没有保存", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(Dir));
    f.Dialog.SaveAs.reset();
    f.Dialog.Shown.clear();
    f.Form->BaoCunClick();
    EXPECT_TRUE(f.Dialog.Shown.empty()) << "cancelled: nothing to tell";
}

} // namespace
} // namespace xq
