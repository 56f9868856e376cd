/*
 * Builds the question asked before many named lists open, maps the pressed button's index to a
 * choice, and picks from the named lists those that the choice opens. The question's texts are
 * added to the catalogue on the first question, then read back and filled in through their
 * placeholders.
 */
#include "session/NamedLists.h"

#include <filesystem>

#include "platform/Locale.h"

namespace {

const platform::CatalogueText kNamedListsTexts[] = {
    {"@Ask_Open_Many_Lists %Count% %Instances% %FileName%@",
     "Open %Count% lists? Each list opens in an instance of Kivo-BASIC of its own, with its own editor and "
     "run window: %Instances% new instances start at once. \"Open First\" opens only %FileName%; \"Cancel\" "
     "opens none."},
    {"@Open_First_List@", "Open First"},
    {"@Open_All_Lists %Count%@", "Open All %Count%"},
};

// The buttons, left to right.
enum NamedListsButton : int32_t { kNamedListsCancel, kNamedListsFirst, kNamedListsAll };

}  // namespace

TListQuestion named_lists_question(const std::vector<std::string>& named, bool firstHere)
{
    // The static's initializer runs once, so the texts are registered on the first call only.
    static const bool registered = (platform::add_catalogue_texts(kNamedListsTexts), true);
    (void)registered;
    const std::string count = std::to_string(named.size());
    // The first replaces this window's empty list; every other one starts an instance.
    const std::string instances = std::to_string(firstHere ? named.size() - 1 : named.size());
    // With no list named, the file name left in the text is empty.
    const std::string first = named.empty() ? std::string() : std::filesystem::path(named.front()).filename().string();
    std::string text = platform::get_string("@Ask_Open_Many_Lists %Count% %Instances% %FileName%@");
    text = platform::replace_placeholder(text, "%Count%", count);
    text = platform::replace_placeholder(text, "%Instances%", instances);
    text = platform::replace_placeholder(text, "%FileName%", first);
    TListQuestion question;
    question.Text = text;
    // The buttons stand in the order of NamedListsButton, so the index pressed maps back through
    // named_lists_choice.
    question.Buttons = {
        {platform::get_string("Cancel"), 0},
        {platform::get_string("@Open_First_List@"), 'F'},
        {platform::replace_placeholder(platform::get_string("@Open_All_Lists %Count%@"), "%Count%", count), 'A'}};
    question.EscapeIndex = kNamedListsCancel;
    // Return takes the choice that starts no crowd of windows.
    question.DefaultIndex = kNamedListsFirst;
    return question;
}

TNamedListsChoice named_lists_choice(int32_t index)
{
    switch (index) {
    case kNamedListsFirst: return TNamedListsChoice::First;
    case kNamedListsAll: return TNamedListsChoice::All;
    // Cancel, and any index outside the three buttons, gives None.
    default: return TNamedListsChoice::None;
    }
}

std::vector<std::string> named_lists_to_open(const std::vector<std::string>& named, TNamedListsChoice choice)
{
    switch (choice) {
    case TNamedListsChoice::None: return {};
    // An empty list stays empty rather than reading a front element it lacks.
    case TNamedListsChoice::First: return named.empty() ? named : std::vector<std::string>{named.front()};
    case TNamedListsChoice::All: return named;
    }
    // Reached only for a value outside the enum's three.
    return {};
}
