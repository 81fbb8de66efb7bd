// The command line of calyxa-phonesim.
#include <gtest/gtest.h>

#include "sim/CommandLine.h"

namespace {

bool Parse(std::vector<std::string> args, sim::CommandLine& cl, std::string& error)
{
    args.insert(args.begin(), "calyxa-phonesim");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return sim::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, error);
}

TEST(CommandLine, EveryOptionReachesThePhone)
{
    sim::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--state", "/tmp/s", "--link", "/tmp/l", "--irda", "0x10", "--obex-max-packet", "512", "--obex-max-reply", "500",
                       "--bytes-per-second", "1200", "--latency-ms", "30", "--silent-after-requests", "5",
                       "--silent-after-obex", "7", "--silent-after-bytes", "100", "--error-command", "+CBC", "--error-command", "*EOBEX",
                       "--refuse-command", "+CMGL=CMS:314", "--drop-line-after", "3", "--changelog-overflow", "--cards-without-luid", "2",
                       "--reset-counter", "--unsupported-storage", "SM", "--full-storage", "ME", "--refuse-send", "4",
                       "--drop-line-at-send", "6", "--hostile-listing", "--storage-bytes", "4096"},
                      cl, error))
        << error;
    EXPECT_EQ(cl.stateFolder, "/tmp/s");
    EXPECT_EQ(cl.linkPath, "/tmp/l");
    EXPECT_TRUE(cl.irda);
    EXPECT_EQ(cl.irdaId, 16u);
    const sim::PhoneOptions& o = cl.options;
    EXPECT_EQ(o.obexMaxPacket, 512);
    EXPECT_EQ(o.obexMaxReply, 500);
    EXPECT_EQ(o.bytesPerSecond, 1200u);
    EXPECT_EQ(o.latencyMs, 30u);
    EXPECT_EQ(o.silentAfterRequests, 5);
    EXPECT_EQ(o.silentAfterObexRequests, 7);
    EXPECT_EQ(o.silentAfterBytes, 100);
    EXPECT_EQ(o.errorCommands, (std::vector<std::string>{"+CBC", "*EOBEX"}));
    EXPECT_EQ(o.refusedCommands, (std::vector<std::string>{"+CMGL=CMS:314"}));
    EXPECT_EQ(o.dropLineAfterRequests, 3);
    EXPECT_TRUE(o.changeLogOverflow);
    EXPECT_EQ(o.cardsWithoutLuid, 2);
    EXPECT_TRUE(o.resetChangeCounter);
    EXPECT_EQ(o.unsupportedStorages, (std::vector<std::string>{"SM"}));
    EXPECT_EQ(o.fullStorages, (std::vector<std::string>{"ME"}));
    EXPECT_EQ(o.refuseSendNumber, 4);
    EXPECT_EQ(o.dropLineAtSend, 6);
    EXPECT_TRUE(o.hostileListing);
    EXPECT_EQ(o.storageBytes, 4096);
}

TEST(CommandLine, FirmwareVariantsReachThePhone)
{
    sim::CommandLine cl;
    std::string error;
    const sim::PhoneOptions real;
    EXPECT_FALSE(real.submitInPhoneMemory);
    EXPECT_EQ(real.obexPauseMs, 500u);
    EXPECT_TRUE(real.strayOkAfterObex && real.obexModeSurvivesClose && real.batteryReportAfterOk);
    EXPECT_FALSE(real.clockZone || real.answersCsdf || real.strictConnectionId);
    EXPECT_FALSE(real.acceptStaleChangeCounter || real.irmcObjectsOnDefaultTarget);
    ASSERT_TRUE(Parse({"--state", "/s", "--model", "T628", "--submit-in-me", "--strict-connection-id", "--obex-pause-ms",
                       "900", "--no-stray-ok", "--obex-mode-ends-with-line", "--start-in-obex", "--ebca-fields", "14",
                       "--ebca-before-ok", "--clock-zone", "--clock-zone-refusal", "21", "--clock-dash",
                       "--clock-four-digit-year", "--csdf", "--listing-shape", "spread", "--unknown-headers",
                       "--accept-stale-counter", "--irmc-objects-on-default-target"},
                      cl, error))
        << error;
    const sim::PhoneOptions& o = cl.options;
    EXPECT_EQ(o.model, "T628");
    EXPECT_EQ(sim::ModelCode(o.model), "AAB-1021012-CN");
    EXPECT_TRUE(o.submitInPhoneMemory && o.strictConnectionId && o.startInObex && o.clockZone && o.answersCsdf &&
                o.clockFourDigitYear && o.unknownResponseHeaders && o.acceptStaleChangeCounter &&
                o.irmcObjectsOnDefaultTarget);
    EXPECT_EQ(o.obexPauseMs, 900u);
    EXPECT_FALSE(o.strayOkAfterObex || o.obexModeSurvivesClose || o.batteryReportAfterOk);
    EXPECT_EQ(o.batteryDetailFields, 14);
    EXPECT_EQ(o.clockZoneRefusal, 21);
    EXPECT_EQ(o.clockDateSeparator, '-');
    EXPECT_EQ(o.listingShape, "spread");
    for (const char* bad : {"--model=T630", "--ebca-fields=15", "--clock-zone-refusal=22", "--listing-shape=tabs"}) {
        const std::string arg = bad;
        const size_t eq = arg.find('=');
        sim::CommandLine wrong;
        EXPECT_FALSE(Parse({"--state", "/s", arg.substr(0, eq), arg.substr(eq + 1)}, wrong, error)) << bad;
    }
}

TEST(CommandLine, MistakesAreReported)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--state"},
        {"--state", "/s", "--bogus"},
        {"--state", "/s", "--obex-max-packet", "100"},
        {"--state", "/s", "--obex-max-reply", "254"},
        {"--state", "/s", "--latency-ms", "ten"},
        {"--state", "/s", "--unsupported-storage", "XX"},
        {"--state", "/s", "--full-storage", "XX"},
        {"--state", "/s", "--refuse-send", "0"},
        {"--state", "/s", "--storage-bytes", "-1"},
    };
    for (const auto& args : bad) {
        sim::CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, cl, error));
        EXPECT_FALSE(error.empty());
    }
    sim::CommandLine cl;
    std::string error;
    EXPECT_TRUE(Parse({"--help"}, cl, error));
    EXPECT_TRUE(cl.help);
    for (const char* option : {"--state", "--link", "--irda", "--obex-max-packet", "--obex-max-reply", "--bytes-per-second", "--latency-ms",
                               "--silent-after-requests", "--silent-after-obex", "--silent-after-bytes", "--error-command", "--refuse-command",
                               "--drop-line-after", "--changelog-overflow", "--cards-without-luid", "--reset-counter",
                               "--unsupported-storage", "--full-storage", "--refuse-send", "--drop-line-at-send",
                               "--hostile-listing", "--storage-bytes"})
        EXPECT_NE(sim::CommandLineHelp().find(option), std::string::npos) << option;
}

} // namespace
