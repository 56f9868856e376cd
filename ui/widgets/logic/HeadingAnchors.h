#pragma once
// The names under which a Markdown page's links reach its headings: "## The editor"
// is "#the-editor", as the web's Markdown pages name them. Letters go to lower case,
// a blank becomes "-", "-" and "_" stay, other ASCII marks drop out and other
// characters stay as they are; a name met before gets "-1", "-2" and so on.

#include <map>
#include <string>

class THeadingAnchors {
public:
    // The name of the next heading, whose text (UTF-8) is `heading`.
    std::string NameFor(const std::string& heading);

private:
    std::map<std::string, int> mSeen;
};
