/*
 * Plays a tune by fetching it into the cache and handing it to the host's player, warning with a
 * message for each way it can fail.
 */
#include "media/TunePlayer.h"

#include "host/Host.h"
#include "media/MediaFiles.h"
#include "shell/MessageBoxes.h"

bool PlayTuneAt(const std::string& url)
{
    const std::string local = FetchToCache(url);
    if (local.empty()) {
        ShowWarning("获取铃声失败。");
        return false;
    }
    // Only Playing returns true; each other result shows its own warning and falls through to
    // false.
    switch (TheHost().PlayTune(local)) {
    case TuneResult::Playing: return true;
    case TuneResult::NoSoundFont: ShowWarning("找不到MIDI音色库，无法播放铃声。\r\n请安装 fluid-soundfont-gm 软件包。"); break;
    case TuneResult::NoAudioDevice: ShowWarning("没有可用的音频设备，无法播放铃声。"); break;
    case TuneResult::Unplayable: ShowWarning("无法播放该铃声文件。"); break;
    }
    return false;
}
