// The message service against a virtual phone that refuses with +CMS codes: each refusal comes back
// as its category, and the message page says the operation's text with the phone's cause.
#include <functional>

#include "SmsPageFixture.h"
#include "messaging/MessageService.h"

namespace {
CSmsPdu Submit()
{
    CSmsPdu pdu;
    // This is the submit PDU to 10086 with the text "hi" that the write and send cases use. The
    // numeric arguments are passed as they stand.
    pdu.EncodeSubmit("10086", "hi", false, false, 4, 1, 1);
    return pdu;
}

// phone may be left empty, which means default phone options. fault is the category that run's
// call is expected to return.
struct ServiceCase {
    const char* name;
    std::function<void(sim::PhoneOptions&)> phone;
    std::function<LinkError(CMessageService&)> run;
    LinkFault fault;
};

// The phone refuses the command with this code, as --refuse-command takes it.
std::function<void(sim::PhoneOptions&)> Refusing(const char* refusal)
{
    // The lambda captures the pointer itself. Every caller passes a string literal, so the pointer
    // stays valid until the table's lambdas run later.
    return [refusal](sim::PhoneOptions& o) { o.refusedCommands.push_back(refusal); };
}

// A success is folded into LinkFault::kNone, so success and failure compare in the same way. The
// template does the same for results that carry a value.
LinkError ErrorOf(const LinkResult<void>& r) { return r ? LinkError(LinkFault::kNone) : r.error(); }
template <class T>
LinkError ErrorOf(const LinkResult<T>& r) { return r ? LinkError(LinkFault::kNone) : r.error(); }

// CMS 314 maps to kSimBusy, whether it comes on the +CPMS select or the +CMGL list. CMS 321 maps
// to kInvalidIndex and 331 to kNetwork. An unsupported storage gives kNotSupported, and a full SIM
// gives kMemoryFull. Deleting index 99 gives kInvalidIndex with no refusal configured. A plain
// ERROR with no CMS code gives kRefused.
const ServiceCase kServiceCases[] = {
    {"SimBusyOnSelect", Refusing("+CPMS=CMS:314"), [](CMessageService& s) { return ErrorOf(s.Read(kStorageSim)); },
     LinkFault::kSimBusy},
    {"SimBusyOnList", Refusing("+CMGL=CMS:314"), [](CMessageService& s) { return ErrorOf(s.Read(kStoragePhone)); },
     LinkFault::kSimBusy},
    {"NoPlacesIsNotSupported", [](sim::PhoneOptions& o) { o.unsupportedStorages = {"ME"}; },
     [](CMessageService& s) { return ErrorOf(s.Open(kStoragePhone)); }, LinkFault::kNotSupported},
    {"MemoryFullOnWrite", [](sim::PhoneOptions& o) { o.fullStorages = {"SM"}; },
     [](CMessageService& s) {
         // The PDU lives in the lambda for the whole call, and CopyToPhone reads it through the
         // pointer.
         const CSmsPdu pdu = Submit();
         return ErrorOf(s.CopyToPhone({&pdu}));
     },
     LinkFault::kMemoryFull},
    {"InvalidIndexOnDelete", {}, [](CMessageService& s) { return ErrorOf(s.Delete(kStoragePhone, {99})); },
     LinkFault::kInvalidIndex},
    {"InvalidIndexOnSendStored", Refusing("+CMSS=CMS:321"),
     [](CMessageService& s) { return ErrorOf(s.SendStored(kStorageSim, 1)); }, LinkFault::kInvalidIndex},
    {"NetworkOnSend", Refusing("+CMGS=CMS:331"),
     [](CMessageService& s) {
         const CSmsPdu pdu = Submit();
         return ErrorOf(s.Send(pdu.GetPdu(), pdu.GetLength()));
     },
     LinkFault::kNetwork},
    {"PlainErrorIsARefusal", [](sim::PhoneOptions& o) { o.errorCommands = {"+CMGL"}; },
     [](CMessageService& s) { return ErrorOf(s.Read(kStoragePhone)); }, LinkFault::kRefused},
    {"Success", {}, [](CMessageService& s) { return ErrorOf(s.Read(kStorageSim)); }, LinkFault::kNone},
};
} // namespace

class MessageServiceTest : public SmsPageTest {};

TEST_F(MessageServiceTest, EachRefusalComesBackAsItsCategory)
{
    for (const ServiceCase& c : kServiceCases) {
        SCOPED_TRACE(c.name);
        sim::PhoneOptions options;
        if (c.phone) c.phone(options);
        // Each case starts a new phone, so one case's options never carry into the next.
        StartPhone(options);
        CMessageService service(session.Link());
        EXPECT_EQ(c.run(service).fault, c.fault);
    }
}

TEST_F(MessageServiceTest, ReadsAndDeletesWhatThePhoneHolds)
{
    StartPhone();
    CMessageService service(session.Link());
    const auto listed = service.Read(kStoragePhone);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), PhoneMessages("ME").size());
    // The message is deleted by its own listed index, so exactly one fewer should remain in phone
    // memory.
    const auto deleted = service.Delete(kStoragePhone, {static_cast<unsigned>(listed->front().pdu.GetIndex())});
    EXPECT_TRUE(deleted);
    EXPECT_EQ(PhoneMessages("ME").size(), listed->size() - 1);
}

TEST_F(MessageServiceTest, MoveDeletesNothingWhenTheStorageCannotBeSelected)
{
    sim::PhoneOptions options;
    options.refusedCommands = {"+CPMS=CMS:314"};
    StartPhone(options);
    const CSmsPdu pdu = Submit();
    // The storage select is refused with 314, so the copy to the archive fails first. The result
    // carries copyFailed and kSimBusy, moves nothing, and never sends AT+CMGD.
    const MoveToArchiveResult result = CMessageService(session.Link()).MoveToArchive(kStoragePhone, {&pdu}, kMessageArchive);
    EXPECT_TRUE(result.copyFailed);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->fault, LinkFault::kSimBusy);
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(AtRequests("AT+CMGD").empty());
}

// The page says its own text and, after it, what the phone said.
TEST_F(MessageServiceTest, ThePageNamesThePhonesCause)
{
    // "index=0" refuses the +CMGL list and "index=1" refuses the +CPMS select. Each box gives the
    // operation's text, a newline, and then the phone's cause. Link returns 0 when the folder
    // fails to load.
    struct Case {
        const char* name;
        const char* refusal;
        const char* link;
        const char* box;
    } cases[] = {
        {"list", "+CMGL=CMS:314", "index=0", "读取短消息失败。\n原因：SIM卡忙。"},
        {"select", "+CPMS=CMS:310", "index=1", "读取短消息失败。\n原因：没有插入SIM卡。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PhoneOptions options;
        options.refusedCommands = {c.refusal};
        StartPhone(options);
        // The boxes are cleared for each case, so back() is the box this case produced.
        t.host.boxes.clear();
        EXPECT_EQ(Link(c.link), 0);
        ASSERT_FALSE(t.host.boxes.empty());
        EXPECT_EQ(t.host.boxes.back().text, c.box);
        EXPECT_EQ(t.host.boxes.back().icon, BoxIcon::Warning);
    }
    // A delete the phone refuses: the row stays, the cause is said.
    sim::PhoneOptions options;
    options.refusedCommands = {"+CMGD=CMS:321"};
    StartPhone(options);
    ASSERT_EQ(Link("index=0"), 1);
    const size_t rows = page->ListedItems().size();
    t.host.boxes.clear();
    // A refused delete returns 0, and the listed row count stays the same.
    EXPECT_EQ(page->DeleteItems({page->ItemId(page->ListedAt(0))}), 0);
    EXPECT_EQ(BoxTexts().back(), "删除记录失败。\n原因：无效的位置。");
    EXPECT_EQ(page->ListedItems().size(), rows);
}
