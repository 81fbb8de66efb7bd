/*
 * Tests CheckBackupManifest on a scratch folder of two files and a MANIFEST.sha256 that lists each
 * as its SHA-256 hash, two spaces and its relative path. SetUp rebuilds the folder for every test,
 * and TearDown deletes it. Each test spoils the folder one way, then expects the check to fail and
 * put the offending path in its out-parameter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backup/Backup.h"
#include "backup/Sha256.h"

namespace {
namespace fs = std::filesystem;

class Manifest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent runs apart, and remove_all clears what an earlier run
        // left behind.
        root = fs::temp_directory_path() / ("calyxa-manifest-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "files" / "Pictures");
        Write("contacts.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n");
        Write("files/Pictures/a.jpg", "jpeg");
        // The manifest is written last because Line hashes files already on disk; the manifest has
        // no line for itself.
        Write("MANIFEST.sha256", Line("contacts.vcf") + Line("files/Pictures/a.jpg"));
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string Line(const std::string& name) { return Sha256OfFile((root / name).string()) + "  " + name + "\n"; }
    fs::path root;
};

TEST_F(Manifest, HoldsForAWholeFolder)
{
    std::string bad;
    EXPECT_TRUE(CheckBackupManifest(root.string(), bad)) << bad;
}

TEST_F(Manifest, NamesAChangedAnUnlistedOrAMissingFile)
{
    std::string bad;
    Write("files/Pictures/a.jpg", "JPEG");
    EXPECT_FALSE(CheckBackupManifest(root.string(), bad));
    EXPECT_EQ(bad, "files/Pictures/a.jpg");
    // The original bytes go back first, so the unlisted extra.txt is the only fault reported.
    Write("files/Pictures/a.jpg", "jpeg");
    Write("extra.txt", "x");
    EXPECT_FALSE(CheckBackupManifest(root.string(), bad));
    EXPECT_EQ(bad, "extra.txt");
    fs::remove(root / "extra.txt");
    fs::remove(root / "contacts.vcf");
    EXPECT_FALSE(CheckBackupManifest(root.string(), bad));
    EXPECT_EQ(bad, "contacts.vcf");
}

TEST_F(Manifest, AManifestThatIsNotOneIsRefused)
{
    std::string bad;
    Write("MANIFEST.sha256", "short line\n");
    EXPECT_FALSE(CheckBackupManifest(root.string(), bad));
    EXPECT_EQ(bad, "MANIFEST.sha256");
    fs::remove(root / "MANIFEST.sha256");
    EXPECT_FALSE(CheckBackupManifest(root.string(), bad));
}
} // namespace
