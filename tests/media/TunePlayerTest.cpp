// The core side of playing a tune: the file reaches the host's player, failures are told.
#include "MediaFixture.h"
#include "media/TunePlayer.h"

TEST_F(MediaTest, TuneReachesThePlayerOrTellsWhyNot)
{
    const std::string tune = t.host.tempFolder + "/a b.mid";
    WriteBytes(tune, MakeMidi(2, 48));
    // The percent-encoded file address reaches the host's player as the plain path with a space.
    EXPECT_TRUE(PlayTuneAt("file://" + t.host.tempFolder + "/a%20b.mid"));
    EXPECT_EQ(t.host.tunesPlayed, std::vector<std::string>{tune});

    const struct {
        TuneResult result;
        const char* text;
    } failures[] = {
        {TuneResult::NoSoundFont, "找不到MIDI音色库，无法播放铃声。\r\n请安装 fluid-soundfont-gm 软件包。"},
        {TuneResult::NoAudioDevice, "没有可用的音频设备，无法播放铃声。"},
        {TuneResult::Unplayable, "无法播放该铃声文件。"},
    };
    for (const auto& f : failures) {
        t.host.boxes.clear();
        // Each result set here is what the host's player reports; each must give exactly its own
        // warning.
        t.host.tuneResult = f.result;
        EXPECT_FALSE(PlayTuneAt(tune));
        EXPECT_EQ(Warnings(), std::vector<std::string>{f.text});
    }
    t.host.boxes.clear();
    // An address that cannot be fetched fails before anything is played.
    EXPECT_FALSE(PlayTuneAt("http://127.0.0.1:1/x.mid"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"获取铃声失败。"});
}
