// The emulated infrared layer's folder sits in the shared temporary folder: a link or another
// user's writable folder planted under its name is not used, and removing our device never
// follows a link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/EmulatedIrda.h"

namespace fs = std::filesystem;

namespace {
class EmulatedIrdaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/calyxa-irda-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        outside = base / "outside";
        fs::create_directory(outside);
        std::ofstream(outside / "precious") << "keep";
    }
    void TearDown() override
    {
        ::unsetenv("CALYXA_IRDA_DIR");
        fs::remove_all(base);
    }
    void UseRoot(const fs::path& root) { ::setenv("CALYXA_IRDA_DIR", root.c_str(), 1); }

    fs::path base, outside;
};
} // namespace

TEST_F(EmulatedIrdaTest, APlantedRootIsNotUsed)
{
    const fs::path root = base / "root";
    fs::create_directory_symlink(outside, root);
    UseRoot(root);
    EXPECT_EQ(IrdaSocket(), -1);
    std::vector<IrdaDeviceInfo> devices;
    EXPECT_FALSE(IrdaEnumDevices(devices, 8));
    {
        IrdaDeviceAdvert advert;
        EXPECT_FALSE(advert.Place(0x1234, "T610"));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1) << "nothing placed through the link";

    // A real folder that others may write into is not ours to trust either.
    fs::remove(root);
    fs::create_directory(root);
    fs::permissions(root, fs::perms::all);
    EXPECT_EQ(IrdaSocket(), -1);
    fs::permissions(root, fs::perms::owner_all);
    const int fd = IrdaSocket();
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

TEST_F(EmulatedIrdaTest, RemovingOurDeviceNeverFollowsALink)
{
    const fs::path root = base / "root";
    UseRoot(root);
    {
        IrdaDeviceAdvert advert;
        ASSERT_TRUE(advert.Place(0x1234, "T610"));
        std::vector<IrdaDeviceInfo> devices;
        ASSERT_TRUE(IrdaEnumDevices(devices, 8));
        EXPECT_EQ(devices.size(), 1u);
        fs::create_directory_symlink(outside, root / "00001234" / "ias" / "planted");
    }
    EXPECT_FALSE(fs::exists(root / "00001234"));
    EXPECT_TRUE(fs::exists(outside / "precious"));
}
