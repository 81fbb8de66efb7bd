#pragma once
// The ringtone page (key "ringtone"): MIDI tunes from the favourites or a chosen folder, 16 a page;
// every MIDI link followed in the main view opens the tune menu (play, save, upload, remove).
#include <string>

#include "shell/PageModule.h"

constexpr int kRingtonesPerPage = 16;

class CRingtonePage : public CPageModule {
public:
    ~CRingtonePage() override = default;
    int OnProgress(uint32_t done, uint32_t total) override;
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    void PlayMidi(const std::string& url) override;
    const char* GetKey() const override { return "ringtone"; }
    int DoTask(intptr_t argument) override; // argument: the tune's address, a C string

    std::string m_folder; // view 1: the chosen folder ending with "/"
    int m_page = 1;
    int m_count = 0;

private:
    void Render();
};

struct MediaTexts;
const MediaTexts& RingtoneTexts();
