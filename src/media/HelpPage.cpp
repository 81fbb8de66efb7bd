#include "media/HelpPage.h"

#include "host/Host.h"
#include "base/AtoL.h"

int CHelpPage::HandleLink(const std::string& params, const FormData& form)
{
    static const std::string kMenu = "menu=";
    if (params.compare(0, kMenu.size(), kMenu) != 0) return CPageModule::HandleLink(params, form);
    switch (AtoL(params.c_str() + kMenu.size())) {
    case 1:
        TheHost().NavigateMain(std::string("http://") + kMakerSite + "/guestbook");
        break;
    case 2:
        TheHost().ShowPageDialog(370, Variant::FromInt(1), nullptr);
        break;
    default: // menu=0 is the empty link that the home page's own link follows
        break;
    }
    return 0;
}

void CHelpPage::GetValue(int group, int item, Variant& result)
{
    switch (group) {
    case kGroupBodyScript:
        result.SetInt(347);
        break;
    case kGroupCommands:
        // The leading "</a>" closes the page's link of command 0 at once, so "主页" carries its own ie:// link.
        result.SetMarkup(std::string("</a><a href='ie://") + kMakerSite + "'>主页\n留言版\n版本说明");
        break;
    case kGroupTitle:
        result.SetText("帮助");
        break;
    default:
        CPageModule::GetValue(group, item, result);
        break;
    }
}
