#pragma once
// The ringtone page (key "ringtone"): MIDI tunes from the favourites or a chosen folder, 16 a page;
// every MIDI link followed in the main view opens the tune menu (play, save, upload, remove).
#include <string>

#include "media/MediaPage.h"

constexpr int kRingtonesPerPage = 16;

class CRingtonePage : public CMediaPage {
public:
    explicit CRingtonePage(CPhoneSession& session);
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    void PlayMidi(const std::string& url) override;
    const char* GetKey() const override { return "ringtone"; }

private:
    void Render();
};

struct MediaTexts;
const MediaTexts& RingtoneTexts();
