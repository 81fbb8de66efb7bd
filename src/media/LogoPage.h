#pragma once
// The picture page (key "logo"): a grid of thumbnails from the favourites, a chosen folder or the
// last screen capture, page by page; the picture menu saves, uploads and removes; bitmaps become
// JPEG before upload.
#include <string>

#include "shell/PageModule.h"

class CLogoPage : public CPageModule {
public:
    ~CLogoPage() override = default;
    int OnProgress(uint32_t done, uint32_t total) override;
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    int OnImageContextMenu(const ImageElement& element) override;
    int OnViewResize() override;
    const char* GetKey() const override { return "logo"; }
    int DoTask(intptr_t argument) override; // argument: the picture's address, a C string

    std::string m_folder; // view 1: the chosen folder ending with "/"; view 3: the captured file
    int m_page = 1;
    int m_count = 0;

private:
    void Render();
    void StartCapture();
};

// The texts and favourites folder of the picture page's menu and upload.
struct MediaTexts;
const MediaTexts& PictureTexts();
