// The texts of the document type: the desktop entry's Exec argument and the
// preferred-application line of mimeapps.list.

#include "ui/appdialogs/logic/BasicListType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A path with no reserved characters stays bare, and % is doubled without quotes. A space or quote
// character makes it quoted; inside quotes each ", $ and backslash gets a backslash, which is then
// doubled again, so a"b becomes a, two backslashes, then "b. An apostrophe only causes quoting.
TEST(DesktopExecArgument, QuotesAndEscapesWhatTheKeyReserves)
{
    struct Case {
        std::string path;
        std::string argument;
    };
    const Case cases[] = {
        {"/usr/local/bin/kivo-basic", "/usr/local/bin/kivo-basic"},
        {"/home/me/my apps/kivo-basic", "\"/home/me/my apps/kivo-basic\""},
        {"/opt/a\"b/k", "\"/opt/a\\\\\"b/k\""},
        {"/opt/$HOME/k", "\"/opt/\\\\$HOME/k\""},
        {"/opt/a\\b/k", "\"/opt/a\\\\\\\\b/k\""},
        {"/opt/100%/k", "/opt/100%%/k"},
        {"/opt/it's/k", "\"/opt/it's/k\""},
    };
    // Each path is checked alone, so one failing case names its own path.
    for (const Case& c : cases) EXPECT_EQ(desktop_exec_argument(c.path), c.argument) << c.path;
}

TEST(DesktopEntry, OpensListsWithTheExecutableAndStaysOutOfMenus)
{
    const std::string entry = basic_list_desktop_entry("/opt/my apps/kivo-basic", "Kivo-BASIC");
    // The leading line feed in each search makes the match a whole line of the entry rather than a
    // fragment inside another key.
    EXPECT_NE(entry.find("\nExec=\"/opt/my apps/kivo-basic\" %F\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=text/x-BASIC-source-code;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nNoDisplay=true\n"), std::string::npos) << entry;
}

TEST(DefaultApplication, SetsOneLineAndKeepsTheRest)
{
    // The single line every case must end up holding for the type.
    const std::string ours = "text/x-BASIC-source-code=kivo-basic.desktop;";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Each case gives the mimeapps.list text before the edit and the exact text after it: a
    // missing group is added after a blank line, other lines and groups keep their order, the
    // type's earlier lines give way to one line, and the list's own line ends, CR LF or lone CR,
    // decide the ends written.
    const Case cases[] = {
        {"no list yet", "", "[Default Applications]\n" + ours + "\n"},
        {"another section only", "[Added Associations]\ntext/plain=a.desktop;\n",
         "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n" + ours + "\n"},
        {"other types kept, ours after them",
         "[Default Applications]\ntext/plain=a.desktop;\n\n[Added Associations]\nx/y=b.desktop;\n",
         "[Default Applications]\ntext/plain=a.desktop;\n" + ours + "\n\n[Added Associations]\nx/y=b.desktop;\n"},
        {"an earlier choice replaced", "[Default Applications]\ntext/x-BASIC-source-code = old.desktop;\nz/z=c;\n",
         "[Default Applications]\n" + ours + "\nz/z=c;\n"},
        {"a second entry of the type goes",
         "[Default Applications]\ntext/x-BASIC-source-code=a;\ntext/x-BASIC-source-code=b;\n",
         "[Default Applications]\n" + ours + "\n"},
        {"the type in another section is not ours", "[Removed Associations]\ntext/x-BASIC-source-code=a;\n",
         "[Removed Associations]\ntext/x-BASIC-source-code=a;\n\n[Default Applications]\n" + ours + "\n"},
        {"no last line feed", "[Default Applications]\nx/y=b;", "[Default Applications]\nx/y=b;\n" + ours + "\n"},
        {"no last line feed, no section", "[Added Associations]\nx/y=b;",
         "[Added Associations]\nx/y=b;\n\n[Default Applications]\n" + ours + "\n"},
        // A list written with CR LF keeps its line ends, and its section is found.
        {"CR LF, the section there", "[Default Applications]\r\ntext/plain=a.desktop;\r\n",
         "[Default Applications]\r\ntext/plain=a.desktop;\r\n" + ours + "\r\n"},
        {"CR LF, an earlier choice replaced", "[Default Applications]\r\ntext/x-BASIC-source-code=old;\r\nz/z=c;\r\n",
         "[Default Applications]\r\n" + ours + "\r\nz/z=c;\r\n"},
        {"CR LF, no section", "[Added Associations]\r\ntext/plain=a.desktop;\r\n",
         "[Added Associations]\r\ntext/plain=a.desktop;\r\n\r\n[Default Applications]\r\n" + ours + "\r\n"},
        {"CR LF, no last line feed", "[Default Applications]\r\nx/y=b;",
         "[Default Applications]\r\nx/y=b;\r\n" + ours + "\r\n"},
        {"CR LF, no last line feed, no section", "[Added Associations]\r\nx/y=b;",
         "[Added Associations]\r\nx/y=b;\r\n\r\n[Default Applications]\r\n" + ours + "\r\n"},
        {"one line, its CR without the line feed", "[Added Associations]\r",
         "[Added Associations]\r\n\r\n[Default Applications]\r\n" + ours + "\r\n"},
        // Lone CR ends, which the desktops do not read, end CR LF: every CR is kept.
        {"lone CR, the section there", "[Default Applications]\rtext/plain=a.desktop;\r",
         "[Default Applications]\r\ntext/plain=a.desktop;\r\n" + ours + "\r\n"},
        {"lone CR, no section", "[Added Associations]\rx/y=b;\r",
         "[Added Associations]\r\nx/y=b;\r\n\r\n[Default Applications]\r\n" + ours + "\r\n"},
        // The desktops read two groups as one, a later line of a type over an earlier
        // one: one group is left, with the lines the desktop read.
        {"two groups, the type in the first",
         "[Default Applications]\ntext/x-BASIC-source-code=old.desktop;\na/b=c;\n\n[Added Associations]\nx/y=z;\n"
         "\n[Default Applications]\na/b=d;\ne/f=g;\n",
         "[Default Applications]\n" + ours + "\na/b=d;\ne/f=g;\n\n[Added Associations]\nx/y=z;\n"},
        {"two groups, the type in the last, CR LF",
         "[Default Applications]\r\na/b=c;\r\n\r\n[Default Applications]\r\ntext/x-BASIC-source-code=old;\r\n"
         "\r\n[Added Associations]\r\nx/y=z;\r\n",
         "[Default Applications]\r\na/b=c;\r\n" + ours + "\r\n\r\n[Added Associations]\r\nx/y=z;\r\n"},
    };
    for (const Case& c : cases) {
        // Three properties are checked per case: the exact text, a single Default Applications
        // group, and that a second edit is a no-op.
        const std::string after = with_default_application(c.before, kBasicListType, kDesktopEntryName);
        EXPECT_EQ(after, c.after) << c.name;
        size_t groups = 0;
        // Searching again from one past each hit counts every header once; two groups that are
        // read as one must have been merged.
        for (size_t at = after.find("[Default Applications]"); at != std::string::npos;
             at = after.find("[Default Applications]", at + 1))
            ++groups;
        EXPECT_EQ(groups, 1u) << c.name;
        // Set once, it stays set: the same edit again changes nothing.
        EXPECT_EQ(with_default_application(after, kBasicListType, kDesktopEntryName), after) << c.name;
        // Reading the edited text back must name the desktop entry as the type's default, tying
        // the writer to the reader.
        EXPECT_EQ(default_application_of(after, kBasicListType), kDesktopEntryName) << c.name;
    }
}

}  // namespace
