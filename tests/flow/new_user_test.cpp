// Faults a new user met in the chat pane and the set-up editor.
#include "fakes.h"

#include "flow/chat_pane.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace xq {
namespace {

using testing::FixedMeasure;
using testing::FormFixture;
using testing::Gbk;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

// Chat lines break between words, and no line starts with closing
// punctuation, in either code page; nothing is lost or reordered.
TEST(WrapChatText, BreaksBetweenWordsAndNeverBeforeClosingPunctuation) {
    FixedMeasure measure; // 6 pixels a byte: a Chinese character is 12
    // With "me>:" the first line takes 26 bytes, later ones 32 (see chat_pane_test).
    const std::string english =
        "the quick brown fox jumps over the lazy dog again and again until night";
    std::string chinese; // the fifteenth character, where the first line ends, is "；"
    for (int i = 0; i < 14; ++i) chinese += Gbk("中");
    chinese += Gbk("；后面还有一些字，最后一个是感叹号！");
    struct Case {
        const char* Name;
        std::string Text;
        bool Big5;
    };
    const Case cases[] = {
        {"english words", english, false},
        {"mixed", Gbk("我说") + english + Gbk("。"), false},
        {"semicolon at the break, GBK", chinese, false},
        {"semicolon at the break, Big5", FromUtf8(ToUtf8(chinese, CodePage::Gbk), CodePage::Big5),
         true},
        {"exclamation marks at the break", std::string(20, 'x') + " " + Gbk("好好！！！"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto lines = WrapChatText(c.Text, "me>:", measure);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(Joined(lines), c.Text);
        const CodePage page = c.Big5 ? CodePage::Big5 : CodePage::Gbk;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty());
            const std::string before = lines[i - 1];
            const std::string after = lines[i];
            const bool wordCut = std::isalnum(static_cast<unsigned char>(before.back())) &&
                                 std::isalnum(static_cast<unsigned char>(after.front()));
            EXPECT_FALSE(wordCut) << "a word cut: [" << before << "|" << after << "]";
            const std::string head = ToUtf8(after.substr(0, after[0] & 0x80 ? 2 : 1), page);
            for (const char* closing : {"；", "！", "，", "。"})
                EXPECT_NE(head, closing) << "line " << i << " starts with " << closing;
            EXPECT_NE(after.front(), ' ') << "line " << i;
            // A continuation holds 32 single bytes or 17 two-byte characters.
            EXPECT_LE(after.size(), 34u) << "line " << i << " is wider than a line";
        }
    }
    // A word longer than a line is cut where the measure says, as before.
    const auto long_ = WrapChatText(std::string(100, 'a'), "me>:", measure);
    ASSERT_EQ(long_.size(), 4u);
    EXPECT_EQ(long_[0].size(), 26u);
}

// The set-up editor opens with the kings facing each other: "开战" and the
// king carried into the other half both say so, and the editor stays open.
TEST(SetupCheck, KingsFacingEachOtherAreRefusedWithTheirReason) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    ASSERT_EQ(form.Board().BoardKind[4], King);
    ASSERT_EQ(form.Board().BoardKind[85], King);
    const std::string facing = "摆局不对,将帅不能照面!";
    const auto said = [&] {
        std::string all;
        for (const std::string& line : f.ChatTexts()) all += line;
        return all;
    };
    form.NewLabelClick();
    EXPECT_TRUE(form.State().SetupMode());
    EXPECT_FALSE(form.State().GameOn());
    EXPECT_TRUE(said().ends_with(facing)) << said();

    const std::string before = form.Board().BoardToText();
    f.Drag(85, 31);
    EXPECT_TRUE(form.State().SetupMode());
    EXPECT_EQ(form.Board().BoardToText(), before);
    EXPECT_TRUE(said().ends_with(facing + facing)) << said();
}

// A FIFO chosen as a record in "读   入" and in "续盘" is refused at once with
// the usual words; waiting for a writer would freeze the window. Each click
// runs in a child process, so that a reader that waits fails the test instead
// of holding it.
TEST(RecordChoice, AFifoIsRefusedWithoutWaiting) {
    std::string dir = (std::filesystem::temp_directory_path() / "fifo_XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string fifo = dir + "/game.cnc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "续盘" : "读   入");
        const pid_t child = ::fork();
        if (child == 0) {
            FormFixture f;
            f.Dialog.OpenAs = fifo;
            if (resume) {
                f.Choose(PlayChoice::Computer);
                f.Form->RestoreQiJuClick();
                ::_exit(!f.ChatTexts().empty() && f.ChatTexts().back() == "象棋文件错误？" ? 0 : 1);
            }
            f.Form->ReadLabelClick();
            ::_exit(f.Dialog.Shown.size() == 1 && f.Dialog.Shown[0] == "象棋文件错误？" ? 0 : 1);
        }
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = ::waitpid(child, &status, WNOHANG) == child;
            if (!ended) ::usleep(100'000);
        }
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ADD_FAILURE() << "the click waited on the FIFO";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused as a record";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace xq
