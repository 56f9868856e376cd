/*
 * Implements the path and text helpers by locating "/" and "." with rfind, so each works on the
 * last separator or dot. add_ext and reext share dot_in_name to tell a dot in the file name from
 * one in a folder name.
 */
#include "foundation/StringUtils.h"

namespace {

using size_type = std::string::size_type;
constexpr size_type npos = std::string::npos;

// Whether the last "." of the path (at `dot`) lies in its name part, that is after
// the last "/" (at `slash`).
bool dot_in_name(size_type dot, size_type slash)
{
    // For "a.b/c", dot is 1 and slash is 3, so the dot belongs to a folder and this gives false.
    return dot != npos && (slash == npos || dot > slash);
}

}  // namespace

std::string add_ext(const std::string& path, const std::string& ext)
{
    if (dot_in_name(path.rfind('.'), path.rfind('/'))) return path;
    return path + "." + ext;
}

std::string reext(const std::string& path, const std::string& ext)
{
    const size_type dot = path.rfind('.');
    // Keeps everything up to and including the dot: "x/a.txt" with "bas" gives "x/a." + "bas" =
    // "x/a.bas".
    if (dot_in_name(dot, path.rfind('/'))) return path.substr(0, dot + 1) + ext;
    return path + "." + ext;
}

std::string extract_file_ext(const std::string& path)
{
    const size_type dot = path.rfind('.');
    if (dot == npos) return std::string();
    // For "a.tar.gz" this gives "gz": only the part after the last dot is returned.
    return path.substr(dot + 1);
}

std::string extract_file_folder_path_kernel(const std::string& path, int n)
{
    const size_type slash = path.rfind('/');
    if (slash == npos) return std::string();
    // Keep the length inside the text whatever n is; every caller passes 0 or 1.
    const long long length = static_cast<long long>(slash) + n;
    // With n = 0, "/a" has its slash at 0, so the length is 0 and the result is "" rather than
    // "/".
    if (length <= 0) return std::string();
    return path.substr(0, static_cast<size_type>(length));
}

std::string extract_file_name(const std::string& path)
{
    const size_type slash = path.rfind('/');
    if (slash == npos) return path;
    return path.substr(slash + 1);
}

std::string extract_file_body(const std::string& path)
{
    const size_type slash = path.rfind('/');
    const size_type begin = slash == npos ? 0 : slash + 1;
    const size_type dot = path.rfind('.');
    // The dot must lie in the name part; ".profile" has dot == begin == 0 and so gives an empty
    // body.
    if (dot != npos && dot >= begin) return path.substr(begin, dot - begin);
    return path.substr(begin);
}

std::string relative_path(const std::string& base, const std::string& target)
{
    size_type common = 0;
    while (common < base.size() && common < target.size() && base[common] == target[common]) ++common;

    // Every "/" left in the base after the common part is one folder to climb.
    size_type climbs = 0;
    for (size_type i = common; i < base.size(); ++i)
        if (base[i] == '/') ++climbs;

    std::string result;
    // Example: base "/a/b/f.bas" and target "/a/c/g.bas" share "/a/". The base's rest "b/f.bas"
    // has one "/", which gives "../c/g.bas". With base "/a/f.bas" and target "/a/g.bas" nothing is
    // left to climb, so the result is "./g.bas".
    if (climbs == 0) {
        result = "./";
    } else {
        for (size_type i = 0; i < climbs; ++i) result += "../";
    }

    // The target continues from the start of the component the common part ends in.
    size_type from = common;
    while (from > 0 && target[from - 1] != '/') --from;
    // Stepping back keeps a partial name whole: "/a/foo.bas" against "/a/fig.bas" share "/a/f",
    // step back to index 3 and give "./fig.bas".
    result.append(target, from, npos);
    return result;
}

std::string trim(const std::string& text)
{
    static constexpr const char* kBlanks = " \t";
    const size_type first = text.find_first_not_of(kBlanks);
    // A text of nothing but spaces and tabs has no first non-blank, so it trims to "".
    if (first == npos) return std::string();
    const size_type last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string joined_with_and(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // For three items, "A" comes first, then ", " before "B" and " and " before the last,
        // which gives "A, B and C".
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string replaced_every(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty `from` would match at every position without ever moving `copied` forward, so the
    // text is returned as it is.
    if (from.empty()) return std::string(text);
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t copied = 0;
    // Searching again from `copied`, after the end of the last match, keeps matches from
    // overlapping: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
        replaced.append(text, copied, at - copied);
        replaced.append(to);
        copied = at + from.size();
    }
    replaced.append(text, copied, std::string_view::npos);
    return replaced;
}
