#pragma once
// The document type of program lists as the freedesktop.org desktops know it: the
// shared-mime-info package that declares it, the desktop entry of the application
// that opens it, and the line of mimeapps.list that makes that application the
// preferred one.

#include <string>

inline constexpr const char* kBasicListType = "text/x-BASIC-source-code";
// The installation's menu entry, whose file name is also its id in mimeapps.list.
inline constexpr const char* kDesktopEntryName = "kivo-basic.desktop";
// What an application started from a build folder writes into the user's data
// folder: names of its own, so that it never hides the installation's files nor
// stays in their place once the installation is there.
inline constexpr const char* kBuildDesktopEntryName = "kivo-basic-build.desktop";
inline constexpr const char* kBuildMimePackageName = "kivo-basic-build.xml";
inline constexpr const char* kBuildIconName = "kivo-basic-build";

// The package: the installation's packaging/kivo-basic.xml: texts named "*.bas",
// files named "*.n88" and binary-saved lists.
std::string basic_list_mime_package();

// A desktop entry, kept out of the desktop's menus, that opens program lists with
// the executable at `executable` (an absolute path) of a build folder.
std::string basic_list_desktop_entry(const std::string& executable, const std::string& appName);

// What earlier versions wrote from a build folder under the installation's names:
// a package that took every "*.bas", and a desktop entry that hid the menu entry.
// True only for those very texts, so that a file of the user's own is never taken.
bool is_old_build_mime_package(const std::string& contents);
bool is_old_build_desktop_entry(const std::string& contents);
// What earlier versions wrote from a build folder under the build's own name
// (kBuildMimePackageName): packages that defined text/x-basic for every "*.bas", or
// gave every "*.bas" to text/plain, so that an ELF or a ZIP of that name was typed as
// text, or typed a text of any name as a list by its words (a number and a statement on
// its first lines). True only for those very texts.
bool is_earlier_build_mime_package(const std::string& contents);

// `path` as one argument of a desktop entry's Exec key: quoted when it holds a
// character the key reserves, with the key's own escapes.
std::string desktop_exec_argument(const std::string& path);

// `list` (the text of a mimeapps.list, perhaps empty) with `desktopId` as the
// default application of `type`; every other line is kept as it stands.
std::string with_default_application(const std::string& list, const std::string& type, const std::string& desktopId);

// The default application of `type` in `list` (the text of a mimeapps.list): the
// first desktop entry id its line in [Default Applications] names, the last such line
// counting, as the desktop reads it; empty when there is none.
std::string default_application_of(const std::string& list, const std::string& type);
