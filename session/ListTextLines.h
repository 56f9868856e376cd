#pragma once
// The lines of a list's text, split at each LF, with their indexes from 0: the line
// map and the remarks passed over count lines as the editor does.

#include <cstddef>
#include <cstdint>
#include <string_view>

template <typename Visit>
void for_each_list_line(std::string_view text, Visit visit)
{
    size_t from = 0;
    for (int32_t index = 0; from < text.size(); ++index) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        visit(index, text.substr(from, end - from));
        from = end + 1;
    }
}
