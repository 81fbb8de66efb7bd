#pragma once
// A book page over a TestHost with helpers to write book files and read the statistics rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixture.h"
#include "TestHost.h"
#include "link/PhoneSession.h"
#include "ebook/BookPage.h"
#include "host/FileSystemPath.h"

using Row = std::pair<std::string, std::string>;

class BookPageTest : public testing::Test {
protected:
    ScopedTestHost t;
    CPhoneSession session;
    CBookPage page{session};

    std::string Path(const std::string& name) const { return t.host.tempFolder + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        WriteFile(FileSystemPath(Path(name)), bytes);
        return Path(name);
    }

    // Opens files through the page's open link as the user would (merge: Ctrl held).
    int Open(const std::vector<std::string>& paths, bool merge = false)
    {
        t.host.leftCtrlDown = merge;
        t.host.openFileAnswers.push_back(paths);
        return page.HandleLink("menu=0", "");
    }

    // The rows the page adds through "aR" while it answers the value query.
    std::vector<Row> Rows()
    {
        t.host.scriptCalls.clear();
        Variant v;
        page.GetValue(0, 0, v);
        std::vector<Row> rows;
        for (const RecordedScriptCall& c : t.host.scriptCalls)
            if (c.function == "aR" && c.args.size() == 2) rows.emplace_back(c.args[0].text, c.args[1].text);
        return rows;
    }

    std::string Value(const std::string& label)
    {
        for (const Row& r : Rows())
            if (r.first == label) return r.second;
        return "<no row>";
    }

    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& b : t.host.boxes)
            if (b.icon == BoxIcon::Warning) texts.push_back(b.text);
        return texts;
    }
};
