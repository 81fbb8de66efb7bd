// The book's open dialog starts in the folder the last book came from, kept in the profile.
#include "BookPageFixture.h"

TEST_F(BookPageTest, OpenDialogStartsWhereTheLastBookCameFrom)
{
    const std::string path = Write("first.txt", "你好\r\n");
    ASSERT_EQ(Open({path}), 1);
    EXPECT_EQ(t.host.GetProfileString("Folders", "book", ""), t.host.tempFolder);
    EXPECT_EQ(Open({}), 0); // cancelled: the remembered folder stays
    EXPECT_EQ(t.host.dialogFolders, (std::vector<std::string>{"", t.host.tempFolder}));
    EXPECT_EQ(t.host.GetProfileString("Folders", "book", ""), t.host.tempFolder);
}
