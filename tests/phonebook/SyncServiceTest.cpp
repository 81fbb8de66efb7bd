// The synchronisation service's errors, without a page: each failing step answers its step and
// the cause, shows nothing, and leaves the stores as a later try needs them.
#include <filesystem>
#include <fstream>

#include "SyncFixture.h"
#include "contacts/PhonebookKind.h"
#include "contacts/SyncService.h"
#include "contacts/SyncTexts.h"

namespace {
const Contact kA{"Anna", "13900000001", "", ""};
const Contact kB{"Bo", "13900000002", "", ""};

class SyncServiceTest : public SyncTest {
protected:
    CSyncService Service() { return CSyncService(session.Link(), PhonebookStoreKind()); }
    std::string DataFile(const char* name) const { return *t.host.documentsFolder + "/Calyxa for T610/" + name; }
    void Damage(const char* name)
    {
        std::fstream f(DataFile(name), std::ios::in | std::ios::out | std::ios::binary);
        f.write("CXDC", 4); // the magic
    }
    SyncObserver quiet;
};

TEST_F(SyncServiceTest, PhoneFailuresNameTheirStepAndCause)
{
    struct Case {
        const char* label;
        sim::PhoneOptions options;
        LinkFault fault;
    };
    sim::PhoneOptions refused, silent;
    refused.errorCommands = {"*EOBEX"};
    silent.silentAfterRequests = 3;
    const Case cases[] = {
        {"obex_refused", refused, LinkFault::kRefused},
        {"line_silent", silent, LinkFault::kTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartPhone(c.options);
        t.host.boxes.clear();
        const SyncResult<ObjectList> phone = Service().ReadPhone(quiet);
        ASSERT_FALSE(phone);
        EXPECT_EQ(phone.error().step, SyncStep::kCheck);
        EXPECT_EQ(phone.error().cause.fault, c.fault);
        EXPECT_TRUE(t.host.boxes.empty());
        EXPECT_TRUE(SyncFailureText(phone.error(), "").starts_with("检查同步状态失败。"));
    }
}

TEST_F(SyncServiceTest, CopyToPhoneFailsAsACopyWhenThePhoneRefusesObex)
{
    StartPhone();
    PhoneAdd(kA);
    SeedStore("pb.dat", {kB});
    SyncResult<ObjectList> local = Service().ReadLocal();
    ASSERT_TRUE(local);
    SyncResult<ObjectList> phone = Service().ReadPhone(quiet);
    ASSERT_TRUE(phone);
    auto pairs = CSyncService::Compare({(*local)[0].get()}, std::move(*phone));
    ASSERT_EQ(pairs.size(), 2u);
    sim::PhoneOptions refused;
    refused.errorCommands = {"*EOBEX"};
    StartPhone(refused, sim::Seed::DefaultWhenEmpty);
    std::vector<SyncPair*> chosen{pairs[0].get()};
    int copied = 0;
    const SyncResult<void> result = Service().CopyToPhone(chosen, quiet, [&](SyncPair&) { ++copied; });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().step, SyncStep::kCopy);
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(SyncFailureText(result.error(), "同步记录失败。"), "同步记录失败。"); // a refusal names no cause
    EXPECT_EQ(PhoneCards().size(), 1u);
}

// A damaged local store is reported and left alone; a damaged mirror is thrown away, and the next
// check reads the whole store again.
TEST_F(SyncServiceTest, DamagedStoresAreErrorsNotTheEnd)
{
    StartPhone();
    PhoneAdd(kA);
    SeedStore("pb.dat", {kB});
    ASSERT_TRUE(Service().ReadPhone(quiet));
    ASSERT_TRUE(MirrorExists());

    Damage("pb.dat");
    const SyncResult<ObjectList> local = Service().ReadLocal();
    ASSERT_FALSE(local);
    EXPECT_EQ(local.error().step, SyncStep::kLocalStore);
    EXPECT_EQ(local.error().cause.fault, LinkFault::kDamagedData);
    EXPECT_EQ(SyncFailureText(local.error(), "读取本地通讯录失败。"), "数据文件损坏！");
    EXPECT_TRUE(std::filesystem::exists(DataFile("pb.dat")));

    PhoneAdd(kB); // the mirror would be brought up to date from the change log
    Damage("pb.cache");
    const SyncResult<ObjectList> damaged = Service().ReadPhone(quiet);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().step, SyncStep::kMirror);
    EXPECT_FALSE(MirrorExists());
    phone->ClearReceived();
    const SyncResult<ObjectList> again = Service().ReadPhone(quiet);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);
    EXPECT_TRUE(SawFullRead());
    EXPECT_TRUE(t.host.boxes.empty());
}
} // namespace
