// A transfer's failures go to the questions its caller gives, never to a box of the worker loop:
// the answer decides whether the rest is copied and what the transfer answers.
#include "FileManagerFixture.h"
#include "filemanager/Transfers.h"

using namespace fmtest;

namespace {
// Records what it was asked and answers as told.
class RecordingQuestions : public FixedTransferQuestions {
public:
    using FixedTransferQuestions::FixedTransferQuestions;
    FailureAnswer Failed(const std::string& text, bool lineLost) override
    {
        asked.push_back(text);
        return FixedTransferQuestions::Failed(text, lineLost);
    }
    std::vector<std::string> asked;
};
} // namespace

TEST_F(FileManagerTest, AFullPhoneAsksTheCallersQuestions)
{
    struct Case {
        const char* label;
        FailureAnswer answer;
        bool result;       // what UploadFiles answers
        bool lastStored;   // the file after the one that failed
    } cases[] = {
        {"abort", FailureAnswer::kAbort, false, false},
        {"ignore", FailureAnswer::kIgnore, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartPhone(); // the default seed, afresh
        const uint64_t used = phone->WithState([](sim::PhoneState& s) { return s.Files().UsedBytes(); });
        sim::PhoneOptions options;
        options.storageBytes = static_cast<long>(used + 3000);
        StartPhone(options, sim::Seed::DefaultWhenEmpty);
        const fs::path src = fs::path(t.host.tempFolder) / c.label;
        WriteBytes(src / "1.bin", std::string(2000, '1'));
        WriteBytes(src / "2.bin", std::string(2000, '2'));
        WriteBytes(src / "3.bin", std::string(500, '3'));
        t.host.boxes.clear();
        RecordingQuestions questions(c.answer, false);
        EXPECT_EQ(UploadFiles(session, std::string("/Sounds"),
                              {(src / "1.bin").string(), (src / "2.bin").string(), (src / "3.bin").string()}, questions),
                  c.result);
        EXPECT_EQ(questions.asked, (std::vector<std::string>{"拷贝文件失败\r\n/Sounds/2.bin"}));
        EXPECT_TRUE(t.host.boxes.empty());
        EXPECT_TRUE(fs::exists(PhoneRoot() / "Sounds/1.bin"));
        EXPECT_FALSE(fs::exists(PhoneRoot() / "Sounds/2.bin"));
        EXPECT_EQ(fs::exists(PhoneRoot() / "Sounds/3.bin"), c.lastStored);
    }
}

TEST_F(FileManagerTest, AnExistingLocalFileIsKeptWhenTheQuestionsSayNo)
{
    StartPhone();
    WriteBytes(fs::path(local) / "sunset.jpg", "mine");
    RecordingQuestions keep(FailureAnswer::kAbort, false);
    EXPECT_TRUE(DownloadEntries(session, "/Pictures", local, {{"sunset.jpg", 0, 0}}, keep));
    EXPECT_EQ(ReadBytes(fs::path(local) / "sunset.jpg"), "mine");
    FixedTransferQuestions replace(FailureAnswer::kAbort, true);
    EXPECT_TRUE(DownloadEntries(session, "/Pictures", local, {{"sunset.jpg", 0, 0}}, replace));
    EXPECT_NE(ReadBytes(fs::path(local) / "sunset.jpg"), "mine");
    EXPECT_TRUE(t.host.boxes.empty());
}
