// The res: pages as served (an HTML page carries its own style sheets and scripts), and how the
// views are composed.
#include <gtest/gtest.h>

#include <QMap>

#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"

namespace {
// One resource as the reader returns it: its bytes and its MIME type.
struct Item {
    QByteArray data, type;
};

// Serves the map's entries by name. Unknown names return false and leave the outputs unchanged.
// The map is captured by copy, so the reader can outlive the caller's map.
CResourceSchemeHandler::Reader ReaderOf(const QMap<QString, Item>& items)
{
    return [items](const QString& name, QByteArray& data, QByteArray& type) {
        if (!items.contains(name)) return false;
        data = items[name].data;
        type = items[name].type;
        return true;
    };
}
} // namespace

// A stylesheet link or script src becomes an inline style or script element, with a newline after
// the opening tag. This happens only when the named resource exists and has that element's type,
// and its text has no closing tag for the element (in any case). A script must also have no
// "<!--". Each occurrence is inlined on its own, so the same resource may appear twice.
TEST(ResourceScheme, PageCarriesItsOwnStyleSheetsAndScriptsUnlessTheirTextCouldEndTheElement)
{
    const QMap<QString, Item> items = {
        {"1", {"p { color: red; }", "text/css;charset=utf-8"}},
        {"2", {"var a = '<b>';", "application/javascript;charset=utf-8"}},
        {"3", {"document.write('</SCRIPT>');", "application/javascript;charset=utf-8"}},
        {"4", {"if (a <!--b) f();", "application/javascript;charset=utf-8"}},
        {"5", {"x { content: '</style>'; }", "text/css;charset=utf-8"}},
        {"6", {"GIF89a", "image/gif"}},
    };
    const struct {
        const char* page;
        const char* served;
    } cases[] = {
        {"<link rel=\"stylesheet\" href=\"1\"><script src=\"2\"></script><p>",
         "<style>\np { color: red; }</style><script>\nvar a = '<b>';</script><p>"},
        // text that would end the element early, a script comment opener, a missing resource,
        // a resource of another type: left as links
        {"<script src=\"3\"></script>", "<script src=\"3\"></script>"},
        {"<script src=\"4\"></script>", "<script src=\"4\"></script>"},
        {"<link rel=\"stylesheet\" href=\"5\">", "<link rel=\"stylesheet\" href=\"5\">"},
        {"<script src=\"9\"></script>", "<script src=\"9\"></script>"},
        {"<script src=\"6\"></script><link rel=\"stylesheet\" href=\"2\">",
         "<script src=\"6\"></script><link rel=\"stylesheet\" href=\"2\">"},
        // the same resource twice, Chinese text around it
        {"手机<script src=\"2\"></script>页<script src=\"2\"></script>",
         "手机<script>\nvar a = '<b>';</script>页<script>\nvar a = '<b>';</script>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CResourceSchemeHandler::InlineOwnResources(QByteArray(c.page), ReaderOf(items)), QByteArray(c.served))
            << c.page;
}

TEST(ResourceScheme, ContentPageIsServedWithItsScriptAndStyleSheetInside)
{
    // A handler object exists first, since LoadResource is static and is given no handler.
    const CResourceSchemeHandler handler; // makes the compiled-in pages available
    QByteArray page, type, script, scriptType;
    ASSERT_TRUE(CResourceSchemeHandler::LoadResource(QStringLiteral("340"), page, type));
    ASSERT_TRUE(CResourceSchemeHandler::LoadResource(QStringLiteral("342"), script, scriptType));
    EXPECT_TRUE(type.startsWith("text/html"));
    EXPECT_TRUE(scriptType.startsWith("application/javascript"));
    // Page 340 carries script 342 inline, and neither its src reference nor the link to 341 is
    // left in the served page.
    EXPECT_TRUE(page.contains(script));
    EXPECT_FALSE(page.contains("src=\"342\""));
    EXPECT_FALSE(page.contains("href=\"341\""));
    // A name that is no resource number is none.
    EXPECT_FALSE(CResourceSchemeHandler::LoadResource(QStringLiteral("340.html"), page, type));
    EXPECT_FALSE(CResourceSchemeHandler::LoadResource(QStringLiteral("999"), page, type));
}

// The cases expect software composition only when "--disable-gpu" is a whole token in the flags
// and the user chose nothing. Tokens may be separated by spaces, tabs or newlines.
// "--disable-gpu-compositing" does not count.
TEST(ViewRendering, ViewsAreComposedInSoftwareOnlyWhenTheEngineLeavesTheGpuAndTheUserChoseNothing)
{
    const struct {
        const char* flags;
        bool userChose, software;
    } cases[] = {
        {"--disable-gpu", false, true},
        {"--process-per-site --disable-gpu", false, true},
        {"--process-per-site\t--disable-gpu\n", false, true},
        {"--disable-gpu", true, false},
        {"", false, false},
        {"--disable-gpu-compositing", false, false},
        {"--process-per-site", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposesViewsInSoftware(QByteArray(c.flags), c.userChose), c.software) << c.flags << c.userChose;
}
