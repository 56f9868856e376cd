// The lists a running program names (RUN "file", CHAIN): whether the list is changed,
// and the text that is run, are one reading. An unchanged list is replaced by the
// file as it is on disk and that text runs; a changed one waits for the save question
// in the bar, without holding the window: the user's commands act at once meanwhile,
// and the first of them takes the question away as "Cancel".

#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "platform/Locale.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicView.h"

namespace {

const platform::CatalogueText kRunListTexts[] = {
    {"@Run_Waits_For_Answer@", "The program's run waits for this answer."},
};

constexpr const char* kListTextField = "RunListText";
constexpr const char* kTokenField = "Token";
constexpr const char* kAnswerField = "Answer";

void register_texts()
{
    static const bool registered = (platform::add_catalogue_texts(kRunListTexts), true);
    (void)registered;
}

// The run the load's continuation belongs to.
TRunSerial run_of_load(const platform::Message& load)
{
    platform::Message next;
    if (load.FindMessage("NextMsg", &next) != platform::kOk) return 0;
    return run_serial_of(next);
}

}  // namespace

std::optional<std::string> run_list_text_of(const platform::Message& message)
{
    std::string text;
    if (message.FindString(kListTextField, &text) != platform::kOk) return std::nullopt;
    return text;
}

void add_run_list_text(platform::Message* message, const std::string& text)
{
    message->RemoveName(kListTextField);
    message->AddString(kListTextField, text);
}

void TKivoBasicView::OpenForRun(const platform::Message& load)
{
    // A question still waiting belongs to an earlier run, which is over.
    WithdrawRunQuestion();
    if (mTextView->IsModified())
        AskSaveForRun(load);
    else
        LoadForRun(load);
}

void TKivoBasicView::LoadForRun(const platform::Message& load)
{
    const std::string path = open_request_path(load);
    mAsker.ShowWork(platform::get_string("Opening") + FUC_ELLIPSIS);
    std::string note;
    const bool loaded = mDocument.OpenList(path, open_request_encoding(load, gPrefs.DefaultEncoding.load()), &note);
    mAsker.EndWork();
    if (loaded) {
        ListReplaced();
        SetCurERef(path);
        SendSetDrvFolderRqtd();
    }
    SetStatBarStr(note);
    if (!loaded) {
        mHandOff.EndRun();
        return;
    }
    SendRunContinuation(load);
}

void TKivoBasicView::SendRunContinuation(const platform::Message& load)
{
    platform::Message next;
    if (load.FindMessage("NextMsg", &next) != platform::kOk) return;
    add_run_list_text(&next, ListText());
    platform::Messenger target;
    load.FindMessenger("NextMsgTgt", &target);
    target.SendMessage(next);
}

void TKivoBasicView::AskSaveForRun(const platform::Message& load)
{
    register_texts();
    const uint64_t token = ++mRunQuestionsAsked;
    mRunQuestion = TRunQuestion{load, mDocument.ListSerial(), token, 0};
    TListQuestion question = mDocument.SaveQuestion(true);
    question.Text += "\n\n" + platform::get_string("@Run_Waits_For_Answer@");
    question.RunWaits = true;
    // The answer comes back through the window's queue, as any command does, so that
    // it never acts inside another handler.
    const int32_t id = mAsker.AskLater(question, [this, token](int32_t index) {
        platform::Message answer(kRunQuestionAnswered);
        answer.AddInt64(kTokenField, static_cast<int64_t>(token));
        answer.AddInt32(kAnswerField, index);
        if (TBasicWindow* window = Window()) window->PostMessage(answer, this);
    });
    if (mRunQuestion && mRunQuestion->Token == token) mRunQuestion->Id = id;
}

void TKivoBasicView::RunQuestionAnswered(platform::Message* message)
{
    int64_t token = 0;
    int32_t index = 0;
    message->FindInt64(kTokenField, &token);
    message->FindInt32(kAnswerField, &index);
    // A question withdrawn meanwhile has had its answer.
    if (!mRunQuestion || mRunQuestion->Token != static_cast<uint64_t>(token)) return;
    const TRunQuestion question = std::move(*mRunQuestion);
    mRunQuestion.reset();
    // Only for the list and the run it was asked about.
    const bool same = question.ListSerial == mDocument.ListSerial() && run_of_load(question.Load) == mHandOff.LastRun();
    const TAskSaveAnswer answer = same ? save_answer_of(index) : TAskSaveAnswer::Cancel;
    switch (answer) {
    case TAskSaveAnswer::Cancel: mHandOff.EndRun(); return;
    case TAskSaveAnswer::GoOn: LoadForRun(question.Load); return;
    case TAskSaveAnswer::SaveFirst:
        // The run is over until the list is saved; the load comes back after the save
        // and reads the list again.
        mHandOff.EndRun();
        if (TBasicWindow* window = Window()) window->PostMessage(make_save_request(question.Load, window), this);
        return;
    }
}

void TKivoBasicView::WithdrawQuestionBar()
{
    WithdrawRunQuestion();
    mQuestionBar->WithdrawAll();
}

void TKivoBasicView::WithdrawRunQuestion()
{
    if (!mRunQuestion) return;
    const int32_t id = mRunQuestion->Id;
    mRunQuestion.reset();
    mAsker.Withdraw(id);
    mHandOff.EndRun();
}
