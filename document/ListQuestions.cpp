/*
 * Gives the asker's work hooks empty defaults. The scripted asker records every alert, question
 * and work step, and answers from its queue.
 */
#include "document/ListQuestions.h"

TListAsker::~TListAsker() = default;

void TListAsker::ShowWork(const std::string&) {}

void TListAsker::EndWork() {}

namespace {

bool work_shown(const std::vector<std::string>& work)
{
    // EndWork appends an empty entry, so {"Saving", ""} counts as no work shown.
    return !work.empty() && !work.back().empty();
}

}  // namespace

void TScriptedListAsker::ShowError(const std::string& text)
{
    AskedDuringWork = AskedDuringWork || work_shown(Work);
    Errors.push_back(text);
}

void TScriptedListAsker::ShowWork(const std::string& what)
{
    Work.push_back(what);
}

void TScriptedListAsker::EndWork()
{
    Work.emplace_back();
}

int32_t TScriptedListAsker::Ask(const TListQuestion& question)
{
    AskedDuringWork = AskedDuringWork || work_shown(Work);
    Questions.push_back(question);
    // Once the script is used up, the answer is the Escape button, or 0 when there is none.
    if (Answers.empty()) return question.EscapeIndex >= 0 ? question.EscapeIndex : 0;
    const int32_t answer = Answers.front();
    Answers.pop_front();
    return answer;
}
