#pragma once
// The picture page (key "logo"): a grid of thumbnails from the favourites, a chosen folder or the
// last screen capture, page by page; the picture menu saves, uploads and removes; bitmaps become
// JPEG before upload.
#include <string>

#include "media/MediaGrid.h"
#include "media/MediaPage.h"

class CLogoPage : public CMediaPage {
public:
    explicit CLogoPage(CPhoneSession& session);
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    int OnImageContextMenu(const ImageElement& element) override;
    int OnViewResize() override;
    const char* GetKey() const override { return "logo"; }
    // The grid of the last rendering (the main view's size then), which the paging counts in.
    const GridSize& Grid() const { return m_grid; }
    // m_folder in view 3: the captured file.

private:
    GridSize m_grid;

    void Render();
    void StartCapture();
    // The address is a file that this page shows now (in the favourites or the chosen folder).
    bool ShowsLocalPicture(const std::string& url) const;
};

// The texts and favourites folder of the picture page's menu and upload.
struct MediaTexts;
const MediaTexts& PictureTexts();
