/*
 * Tests the document that routes link requests to page modules. The fixture builds it with a
 * factory that wraps each registry module's key in a RecordingPage, so a test can see which
 * parameters, form text, image and MIDI requests reached which module. Routing goes by key prefix,
 * the current module follows the last match, and the host's refresh count shows when a module
 * asked for a redraw. The last test uses the real registry modules instead.
 */
#include <gtest/gtest.h>

#include "TestHost.h"
#include "app/PageRegistry.h"
#include "shell/CalyxaDoc.h"
#include "shell/KeyOnlyPage.h"

namespace {
// Records what reaches it; HandleLink answers a chosen result.
class RecordingPage : public CKeyOnlyPage {
public:
    using CKeyOnlyPage::CKeyOnlyPage;
    // Counts calls and keeps the last params and form; the returned linkResult decides whether the
    // document refreshes the host.
    int HandleLink(const std::string& params, const FormData& form) override
    {
        ++links;
        lastParams = params;
        lastForm = form;
        return linkResult;
    }
    // Notes whether the session was busy during the call and returns 7 so the test can see the
    // module's result come back through the document.
    int OnImageContextMenu(const ImageElement& element) override
    {
        busyInside = WorkSession().IsBusy() ? 1 : 0;
        lastImage = element.src;
        return 7;
    }
    void PlayMidi(const std::string& url) override
    {
        busyInside = WorkSession().IsBusy() ? 1 : 0;
        lastMidi = url;
    }
    void ResetData() override { ++resets; }

    // busyInside starts at -1 so that a call never made is told apart from both 0 and 1.
    int links = 0, resets = 0, linkResult = 1, busyInside = -1;
    std::string lastParams, lastForm, lastImage, lastMidi;
};

class CalyxaDocTest : public ::testing::Test {
protected:
    // Only the registry module's key is kept; every page built is a RecordingPage, which the
    // static_cast in Page relies on.
    CalyxaDocTest()
        : doc(session, [this](int index) {
              return std::make_unique<RecordingPage>(session, CreatePageModule(index, context)->GetKey());
          })
    {
    }
    RecordingPage& Page(int index) { return static_cast<RecordingPage&>(*doc.Module(index)); }

    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    CPhoneSession session;
    CPhonebook phonebook;
    PageContext context{session, phonebook};
    // The factory reads context while modules are built, and doc is declared after session,
    // phonebook and context so they exist by then.
    CCalyxaDoc doc;
};

TEST_F(CalyxaDocTest, ModulesInTheirOrderEachResetOnce)
{
    const char* keys[] = {"info", "help", "logo", "ringtone", "sms", "card", "book"};
    // Modules must come in registry order and each must have been reset exactly once by
    // construction, with module 0 current.
    for (int i = 0; i < kModuleCount; ++i) {
        EXPECT_STREQ(doc.Module(i)->GetKey(), keys[i]);
        EXPECT_EQ(Page(i).resets, 1);
    }
    EXPECT_EQ(doc.CurrentIndex(), 0);
}

TEST_F(CalyxaDocTest, RoutesByKeyPrefixAndSkipsOneSeparator)
{
    struct Case {
        const char* request;
        int index;
        const char* params;
    } cases[] = {
        {"book/menu=1", kModuleBook, "menu=1"},
        {"info", kModuleInfo, ""},
        {"info/", kModuleInfo, ""},
        {"infox", kModuleInfo, ""}, // a prefix test: the separator may be any character
        {"sms/index=2", kModuleSms, "index=2"},
        {"ringtone?x/y", kModuleRingtone, "x/y"},
        {"card//a", kModuleCard, "/a"},
    };
    // The key is matched as a prefix and one following character is skipped whatever it is, so
    // infox gives info with empty params and card//a keeps the second slash.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Comparing against the count before shows exactly one HandleLink call per request.
        const int before = Page(c.index).links;
        doc.DispatchLink(c.request, "f=1");
        EXPECT_EQ(doc.CurrentIndex(), c.index);
        EXPECT_EQ(Page(c.index).links, before + 1);
        EXPECT_EQ(Page(c.index).lastParams, c.params);
        EXPECT_EQ(Page(c.index).lastForm, "f=1");
    }
}

TEST_F(CalyxaDocTest, UnknownModuleChangesNothing)
{
    // Selecting sms first lets the checks show that a failed request leaves it current; Info/x
    // fails on case and inf is only part of a key.
    doc.DispatchLink("sms/x", "");
    const int refreshes = host.refreshCount;
    for (const char* request : {"nothing/x", "", "Info/x", "inf"}) {
        SCOPED_TRACE(request);
        doc.DispatchLink(request, "");
        EXPECT_EQ(doc.CurrentIndex(), kModuleSms);
        EXPECT_EQ(host.refreshCount, refreshes);
    }
    EXPECT_EQ(Page(kModuleInfo).links, 0);
}

TEST_F(CalyxaDocTest, RefreshesOnlyWhenTheModuleAsks)
{
    // A result of 0 still makes help current but must not refresh; a result of 1 refreshes once.
    Page(kModuleHelp).linkResult = 0;
    doc.DispatchLink("help/x", "");
    EXPECT_EQ(host.refreshCount, 0);
    EXPECT_EQ(doc.CurrentIndex(), kModuleHelp); // current all the same

    Page(kModuleHelp).linkResult = 1;
    doc.DispatchLink("help/x", "");
    EXPECT_EQ(host.refreshCount, 1);
}

TEST_F(CalyxaDocTest, ValueQueryAnswersTheKeyAndForwardsTheRest)
{
    doc.DispatchLink("sms/menu=0", "");
    Variant key;
    // kGroupModuleKey answers the current module's key as text, kGroupSortColumn comes from that
    // module's m_sortColumn, and an unknown group leaves the variant empty.
    doc.GetValue(kGroupModuleKey, 0, key);
    ASSERT_EQ(key.type(), Variant::Type::Text);
    EXPECT_EQ(key.AsText(), "sms");

    doc.Module(kModuleSms)->m_sortColumn = 4;
    Variant column;
    doc.GetValue(kGroupSortColumn, 0, column);
    EXPECT_EQ(column.AsInt(), 4);
    Variant unknown;
    doc.GetValue(-10, 0, unknown);
    EXPECT_TRUE(unknown.IsEmpty());
}

TEST_F(CalyxaDocTest, PictureMenuAndMidiGoToTheirModulesUnlessBusy)
{
    // The picture menu reaches the logo module and MIDI the ringtone module; the session is busy
    // during each call and free again after.
    EXPECT_EQ(doc.OnImageContextMenu({"a.gif", "t"}), 7);
    EXPECT_EQ(Page(kModuleLogo).busyInside, 1);
    EXPECT_EQ(Page(kModuleLogo).lastImage, "a.gif");
    EXPECT_FALSE(session.IsBusy());

    EXPECT_EQ(doc.PlayMidi("/tunes/ring.MID"), 1);
    EXPECT_EQ(Page(kModuleRingtone).busyInside, 1);
    EXPECT_EQ(Page(kModuleRingtone).lastMidi, "/tunes/ring.MID");
    EXPECT_FALSE(session.IsBusy());

    {
        // While the session is already busy, the menu answers 0 and MIDI 1 without reaching the
        // modules, whose last values stay from before.
        CBusyState::Scope busy(session.Busy());
        EXPECT_EQ(doc.OnImageContextMenu({"b.gif", ""}), 0);
        EXPECT_EQ(doc.PlayMidi("/tunes/other.mid"), 1);
        EXPECT_TRUE(session.IsBusy());
    }
    EXPECT_EQ(Page(kModuleLogo).lastImage, "a.gif");
    EXPECT_EQ(Page(kModuleRingtone).lastMidi, "/tunes/ring.MID");
    EXPECT_FALSE(session.IsBusy());
}

TEST_F(CalyxaDocTest, RegistryModulesRouteWithDefaults)
{
    // With the real modules, the card module takes sort=2 as its sort column and asks for one
    // refresh.
    CCalyxaDoc real(session, [this](int index) { return CreatePageModule(index, context); });
    real.DispatchLink("card/sort=2", "");
    EXPECT_EQ(real.CurrentIndex(), kModuleCard);
    EXPECT_EQ(real.Module(kModuleCard)->m_sortColumn, 2);
    EXPECT_EQ(host.refreshCount, 1);
}
} // namespace
