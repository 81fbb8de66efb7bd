/*
 * Builds the message page's table and answers its links. GetValue and CellText produce each row's
 * cells from the CSmsItem's PDU; some cells are markup and some are text, as IsCellMarkup says.
 * ComesBefore and IsListed give the sort order and the search filter. HandleLink sends each
 * command to its handler: folder opening, copy, save, delete, move, the item menu or search. Row
 * identifiers come from m_ids: ReplaceItems clears it together with the rows, and DeleteMessage
 * forgets an item before freeing it, so FindItem answers null for rows that are gone.
 */
#include "messaging/SmsPage.h"

#include <cstdio>

#include "contacts/Phonebook.h"
#include "contacts/VCard.h"
#include "link/PhoneSession.h"
#include "messaging/SmsPdu.h"
#include "base/AtoL.h"
#include "shell/HtmlEscape.h"

namespace {
// Number and time a little wider than the classic 80 pixels, so that an international number and
// a whole date and time fit in the page's font.
constexpr int kColumnWidths[] = {20, 70, 110, 130, 0, 30};
// Must match the six entries of kColumnWidths and the six headings; GetValue checks a column
// against it before indexing the widths.
constexpr int kColumnCount = 6;

// Any status outside 0-3 takes the last name, including the -1 that KnownStatus gives an unknown
// list status.
const char* StatusName(int32_t status)
{
    switch (status) {
    case 0: return "未读";
    case 1: return "已读";
    case 2: return "未发";
    case 3: return "已发";
    default: return "未知";
    }
}

// Unread and unsent messages stand out: picture 378 and a bold content.
bool Marked(int32_t status) { return status == 0 || status == 2; }

// "<sup>2/3</sup><img src=382>" and then the text: the part of a long message, pictures, sounds and
// formatting, each once.
std::string ContentText(const CSmsPdu& pdu)
{
    std::vector<SmsHeaderElement> elements;
    pdu.ListHeaderElements(elements);
    std::string text;
    // If several concatenation elements are present, the last one with nonzero fields decides part
    // and total.
    uint32_t part = 0, total = 0;
    bool picture = false, sound = false, format = false;
    for (const SmsHeaderElement& e : elements) {
        // MakeElement leaves second and third at zero when a concatenation element has the wrong
        // length, so the nonzero test skips malformed ones.
        if ((e.id == 0x00 || e.id == 0x08) && e.second != 0 && e.third != 0) {
            total = e.second;
            part = e.third;
        }
        // The flags are OR-ed, so each marker picture appears at most once, however many matching
        // elements there are.
        picture |= e.id >= 0x0D && e.id <= 0x12;
        sound |= e.id == 0x0B || e.id == 0x0C;
        format |= e.id == 0x14 || e.id == 0x15 || e.id == 0x18 || e.id == 0x19;
    }
    // For the header "05 00 03 2A 03 01", part is 1 and total is 3, giving "<sup>1/3</sup>".
    if (part) {
        char sup[48];
        std::snprintf(sup, sizeof sup, "<sup>%u/%u</sup>", part, total);
        text += sup;
    }
    if (picture) text += "<img src=382>";
    if (sound) text += "<img src=381>";
    if (format) text += "<img src=380>";
    // A status report shows its delivery word instead of text. Readable text is escaped because
    // this cell is markup.
    if (pdu.IsStatusReport()) text += pdu.IsDelivered() ? "已送达" : "未送达";
    else if (pdu.IsTextReadable()) text += HtmlEscape(pdu.GetText());
    // For example, a message with an unreadable coding and no header elements gets the
    // placeholder.
    return text.empty() ? "[无内容]" : text;
}

// Date and time fields compared in order; 0 when equal.
int CompareTime(const SystemTime& a, const SystemTime& b)
{
    // Pointers to members, from year down to second, so the first field that differs decides the
    // order, as a chronological comparison needs.
    const uint16_t SystemTime::*fields[] = {&SystemTime::wYear, &SystemTime::wMonth, &SystemTime::wDay,
                                            &SystemTime::wHour, &SystemTime::wMinute, &SystemTime::wSecond};
    for (auto field : fields)
        if (a.*field != b.*field) return a.*field < b.*field ? -1 : 1;
    return 0;
}
} // namespace

CSmsPage::CSmsPage(CPhoneSession& session, const CPhonebook& phonebook)
    : CPageModule(session), m_session(session), m_phonebook(phonebook)
{
    // Sorts by the time column, newest first: with m_sortAscending 0, ComesBefore puts the later
    // time ahead.
    m_sortColumn = 3;
    m_sortAscending = 0;
    // The archive is the current file until a message file is opened.
    m_currentFile = "sms.dat";
}

CSmsPage::~CSmsPage() = default;

// Item indexes all rows and Listed indexes the rows that pass the filter. The cast relies on each
// row being a CSmsItem, as ReplaceItems adds them.
const CSmsPdu* CSmsPage::Item(size_t i) const { return &static_cast<CSmsItem*>(ItemAt(i))->pdu; }
const CSmsPdu* CSmsPage::Listed(size_t i) const { return &static_cast<CSmsItem*>(ListedAt(i))->pdu; }

int32_t CSmsPage::ItemId(const CListItem* item)
{
    return m_ids.Of(item);
}

CSmsItem* CSmsPage::FindItem(int32_t id)
{
    // Null when the row has been deleted or replaced since the identifier was handed out.
    return static_cast<CSmsItem*>(m_ids.Find(Items(), id));
}

std::vector<const CSmsPdu*> CSmsPage::Selected(const std::vector<int32_t>& ids)
{
    std::vector<const CSmsPdu*> messages;
    // Identifiers whose row is gone are skipped; the rest keep the order given.
    for (int32_t id : ids)
        if (const CSmsItem* item = FindItem(id)) messages.push_back(&item->pdu);
    return messages;
}

void CSmsPage::ReplaceItems(std::vector<CSmsPdu>& messages)
{
    // Identifiers are cleared with the rows, so an old identifier from a link cannot find a
    // message of the new folder.
    ClearItems();
    m_ids.Clear();
    for (auto& message : messages) AddItem(std::make_unique<CSmsItem>(std::move(message)));
    // The messages were moved out, so the vector is emptied rather than left holding moved-from
    // PDUs.
    messages.clear();
}

void CSmsPage::DeleteMessage(CSmsItem* item)
{
    // The identifier is forgotten first, while the item still exists.
    m_ids.Forget(item);
    DeleteItem(item);
}

int CSmsPage::HandleLink(const std::string& params, const FormData& form)
{
    // A folder number outside 0 to kFolderFile is ignored. Opening runs on the page task, and the
    // page stays as it was if reading fails.
    if (params.starts_with("index=")) {
        const long folder = AtoL(params.c_str() + 6);
        if (folder < 0 || folder > kFolderFile) return 0;
        return RunPageTask([this, folder] { return OpenFolder(static_cast<unsigned>(folder)); });
    }
    if (params == "menu=0") return Compose(std::string(), std::string());
    if (params == "menu=1") {
        // The task's result is dropped; the link always answers 0.
        RunPageTask([this, &form] { return CopySelected(form); });
        return 0;
    }
    if (params == "menu=2") return SaveSelected(form);
    if (params == "menu=3") return DeleteSelected(form);
    // Move is offered only for the phone and the SIM; the command list of the archive and the file
    // has no move.
    if (params == "menu=4" && m_index <= kFolderSim) return MoveSelected(form);
    // The identifier comes from the content cell's "edit=" link, built in CellText.
    if (params.starts_with("edit=")) return ItemMenu(static_cast<int32_t>(AtoL(params.c_str() + 5)));
    if (params == "search") return Search(form, m_search);
    return CPageModule::HandleLink(params, form);
}

void CSmsPage::GetValue(int group, int item, Variant& result)
{
    char text[128];
    // A non-negative group is a listed row and the item is its column.
    if (group >= 0) {
        if (IsCellMarkup(item)) result.SetMarkup(CellText(group, item));
        else result.SetText(CellText(group, item));
        return;
    }
    switch (group) {
    case -18: result.SetText(m_search); return;
    case kGroupStatusText:
        // While searching, the status shows the listed and total counts, for example 3 of 10 as
        // "3/10".
        if (!m_search.empty())
            std::snprintf(text, sizeof text, "查找结果: %u/%u", static_cast<unsigned>(ListedItems().size()),
                          static_cast<unsigned>(Items().size()));
        else if (!ListedItems().empty())
            std::snprintf(text, sizeof text, "共%u条短消息", static_cast<unsigned>(ListedItems().size()));
        else
            std::snprintf(text, sizeof text, "无短消息");
        result.SetText(text);
        return;
    case kGroupColumnWidth:
        // A column outside the table leaves result unset.
        if (item >= 0 && item < kColumnCount) result.SetInt(kColumnWidths[item]);
        return;
    case kGroupHeadings: result.SetText("checkbox\n状态\n号码\n时间\n内容\n标识"); return;
    case kGroupCommands:
        // The archive and the file folders get copy-to-phone and no move entry.
        result.SetText(m_index >= kFolderArchive ? "新短消息\n\n复制到手机\n保存\n删除\n\nsearch"
                                                 : "新短消息\n\n复制到档案\n保存\n删除\n移到档案\n\nsearch");
        return;
    case kGroupTitle: result.SetText("短消息\n手机\nSIM卡\n档案\n文件"); return;
    default: break;
    }
    CPageModule::GetValue(group, item, result);
}

std::string CSmsPage::CellText(int row, int column)
{
    // A row past the listed rows gives an empty cell.
    if (row < 0 || static_cast<size_t>(row) >= ListedItems().size()) return {};
    const CListItem* item = ListedAt(static_cast<size_t>(row));
    const CSmsPdu& pdu = static_cast<const CSmsItem*>(item)->pdu;
    char text[160];
    switch (column) {
    // Column -2 answers the row identifier.
    case -2: return std::to_string(ItemId(item));
    case 0: return "checkbox";
    case 1:
        std::snprintf(text, sizeof text, "<img src=%i>&nbsp;%s", Marked(pdu.GetStatus()) ? 378 : 379,
                      StatusName(pdu.GetStatus()));
        return text;
    case 2: {
        // The phonebook name is shown only when the matching card has one; otherwise the stored
        // address is shown.
        const CVCard* card = m_phonebook.FindByNumber(pdu.GetAddress());
        return card && !card->Name.empty() ? card->Name : pdu.GetAddress();
    }
    case 3: {
        const SystemTime& t = pdu.GetTime();
        // Month 0 means no time stamp was decoded, as for a SUBMIT, whose time Clear leaves
        // zeroed, so the cell stays empty.
        if (t.wMonth == 0) return {};
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                      t.wMinute, t.wSecond);
        return text;
    }
    case 4: {
        // The closing and reopening nobr tags let the content wrap. The link routes a click to
        // ItemMenu through HandleLink.
        std::string cell = "</nobr><a href='app://sms/edit=" + std::to_string(ItemId(item)) + "'>" +
                           ContentText(pdu) + "</a><nobr>";
        return Marked(pdu.GetStatus()) ? "<b>" + cell + "</b>" : cell;
    }
    case 5:
        // Reference 0, which received messages keep from Clear, shows an empty cell.
        if (pdu.GetReference() == 0) return {};
        std::snprintf(text, sizeof text, "&nbsp;%i", pdu.GetReference());
        return text;
    default: return {};
    }
}

// Status, content and reference are the page's own markup (outside text escaped inside); the
// address or name and the time are text, escaped by the page.
bool CSmsPage::IsCellMarkup(int column) { return column == 1 || column == 4 || column == 5; }

int CSmsPage::ComesBefore(int i, int j)
{
    const CSmsPdu& a = *Item(static_cast<size_t>(i));
    const CSmsPdu& b = *Listed(static_cast<size_t>(j));
    int order = 0;
    switch (m_sortColumn) {
    // The comparisons turn into -1, 0 or 1.
    case 1: order = a.GetStatus() < b.GetStatus() ? -1 : a.GetStatus() > b.GetStatus(); break;
    case 2: order = a.GetAddress().compare(b.GetAddress()); break; // byte-wise, the stored address
    case 3: order = CompareTime(a.GetTime(), b.GetTime()); break;
    case 5: order = a.GetReference() < b.GetReference() ? -1 : a.GetReference() > b.GetReference(); break;
    // The checkbox and content columns do not sort and keep folder order.
    default: return 0; // folder order
    }
    // Descending by time, a 2026 message against a 2025 one gives order 1, so it comes first.
    return m_sortAscending ? order < 0 : order > 0;
}

int CSmsPage::IsListed(int i)
{
    // With no search text every row is listed.
    if (m_search.empty()) return 1;
    const CSmsPdu& pdu = *Item(static_cast<size_t>(i));
    // A case-sensitive substring match on the text or the stored address; phonebook names are not
    // searched.
    return pdu.GetText().find(m_search) != std::string::npos || pdu.GetAddress().find(m_search) != std::string::npos;
}
