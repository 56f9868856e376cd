#include "ui/debugwindow/DebugView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "debugger/DebugProtocol.h"
#include "foundation/Common.h"
#include "foundation/TAVRENUtils.h"
#include "platform/Locale.h"
#include "session/FormatSource.h"
#include "ui/debugwindow/CallStackView.h"
#include "ui/debugwindow/DebugToolImages.h"
#include "ui/debugwindow/SrcCodeView.h"
#include "ui/debugwindow/VarView.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/FontFallback.h"
#include "ui/guibase/MenuBarKeys.h"
#include "ui/guibase/ResizingMode.h"
#include "ui/runwindow/RunView.h"
#include "ui/widgets/ToolBar.h"
#include "ui/widgets/ToolButton.h"

namespace {

struct TToolRow {
    const char* name;  // the button's and its image's name
    uint32_t what;
    const char* tip;     // also the item's label in the Debug menu
    const char* letter;  // the item's accelerator letter
    const char* keys;    // the item's key, as debuggers have it; null for none
};

// The tool bar, left to right, and the Debug menu, top to bottom; the separator
// stands before Kill.
// clang-format off
constexpr TToolRow TOOL_ROWS[] = {
    {"TBRun",      kDebugRunMessage,      "Run",       "R", "F5"},
    {"TBPause",    kDebugPauseMessage,    "Pause",     "P", nullptr},
    {"TBStepOver", kDebugStepOverMessage, "Step Over", "O", "F10"},
    {"TBStepIn",   kDebugStepInMessage,   "Step In",   "I", "F11"},
    {"TBStepOut",  kDebugStepOutMessage,  "Step Out",  "T", "Shift+F11"},
    {"TBKill",     kDebugKillMessage,     "Kill",      "K", "Shift+F5"},
};
// clang-format on

// The Debug menu, top to bottom: the tool bar's actions and Break Point, which acts
// on the line the run stands on (or the one chosen in the source list) and so is
// there between runs too.
// clang-format off
constexpr TToolRow MENU_ROWS[] = {
    TOOL_ROWS[0], TOOL_ROWS[1], TOOL_ROWS[2], TOOL_ROWS[3], TOOL_ROWS[4],
    {"BreakPoint", kToggleBreakPointMessage, "Break Point", "B", "F9"},
    TOOL_ROWS[5],
};
// clang-format on

constexpr const char* DEBUG_MENU_TITLE = "Debug";
constexpr const char* DEBUG_MENU_LETTER = "D";

std::string break_points_file()
{
    std::string entry;
    if (get_settings_entry(kSettingsFolder, "KivoBASIC_BreakPoints.arc", &entry) != 0) return {};
    return entry;
}

}  // namespace

TDebugView::TDebugView(platform::Rect frame)
    : TBasicView(frame, "DebugView", kFollowAll), mCallStackLabel(new QLabel(this)), mVarLabel(new QLabel(this)),
      mCallStackView(new TCallStackView(
          [this](int32_t line) {
              platform::Message message(debug_msg::ShowLine);
              message.AddInt32(debug_msg::LineNum, line);
              MessageReceived(&message);
          },
          this)),
      mVarView(new TVarView(this)), mToolBar(new TToolBar("ToolBar", this)),
      mSrcCodeView(new TSrcCodeView(
          [this](const platform::Message& report) {
              platform::Message message(report);
              MessageReceived(&message);
          },
          this)),
      mStatus(new QLabel(this)), mMenuBar(new QMenuBar(this)), mBreakPoints(break_points_file())
{
    mCallStackLabel->setObjectName("StrViewCallStack");
    mVarLabel->setObjectName("StrViewVar");
    mCallStackView->setFixedWidth(187);

    auto* callStack = new QVBoxLayout;
    callStack->addWidget(mCallStackLabel);
    callStack->addWidget(mCallStackView);
    auto* vars = new QVBoxLayout;
    vars->addWidget(mVarLabel);
    vars->addWidget(mVarView);
    auto* top = new QHBoxLayout;
    top->addLayout(callStack);
    top->addLayout(vars, 1);
    auto* top_widget_height = new QWidget(this);
    top_widget_height->setLayout(top);
    top_widget_height->setFixedHeight(137 + 18);
    top->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->setMenuBar(mMenuBar);
    column->addWidget(top_widget_height);
    column->addWidget(mToolBar);
    column->addWidget(mSrcCodeView, 1);
    mStatus->setObjectName("DebugStatus");
    mStatus->setTextFormat(Qt::PlainText);
    column->addWidget(mStatus, 0);

    CreateToolBar();
    CreateMenu();
    SetFontFamilyAndSize();
    SetViewLabel();
}

TDebugView::~TDebugView() = default;

void TDebugView::SetRunView(TRunView* runView)
{
    if (mRunView != nullptr) mRunView->SetDebugKeys(nullptr);
    mRunView = runView;
    // The debugger's keys are its own in the run window too.
    if (mRunView != nullptr) mRunView->SetDebugKeys(this);
}

void TDebugView::CreateToolBar()
{
    for (const TToolRow& row : TOOL_ROWS) {
        if (row.what == kDebugKillMessage) mToolBar->AddSeparatorItem();
        auto* button = new TToolButton(row.name, debug_tool_image(row.name), platform::Message(row.what),
                                       TToolButton::kPushBehavior);
        mToolBar->AddItem(button);
    }
    float width = 0;
    float height = 0;
    mToolBar->GetPreferredSize(&width, &height);
    mToolBar->setFixedHeight(static_cast<int>(height) + 1);
    SetToolBarStyle();
    SetToolTip();
    UpdateToolButtons();
}

void TDebugView::CreateMenu()
{
    mMenuBar->setObjectName(QStringLiteral("MenuBar"));
    mMenuBar->setNativeMenuBar(false);
    give_keys_back_when_menus_close(mMenuBar);
    QMenu* menu = mMenuBar->addMenu(QString());
    menu->setObjectName(QStringLiteral("DebugMenu"));
    for (const TToolRow& row : MENU_ROWS) {
        if (row.what == kDebugKillMessage) menu->addSeparator();
        QAction* action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.keys != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        const uint32_t what = row.what;
        QObject::connect(action, &QAction::triggered, this, [this, what] {
            platform::Message message(what);
            MessageReceived(&message);
        });
    }
    SetMenuLabels();
}

void TDebugView::SetMenuLabels()
{
    const std::string format = current_accelerator_format();
    QMenu* menu = mMenuBar->findChild<QMenu*>(QStringLiteral("DebugMenu"));
    if (menu == nullptr) return;
    menu->setTitle(QString::fromStdString(
        menu_label_with_mnemonic(format, DEBUG_MENU_LETTER, platform::get_string(DEBUG_MENU_TITLE))));
    for (const TToolRow& row : MENU_ROWS)
        if (QAction* action = menu->findChild<QAction*>(QString::fromLatin1(row.name)))
            action->setText(
                QString::fromStdString(menu_label_with_mnemonic(format, row.letter, platform::get_string(row.tip))));
}

void TDebugView::UpdateToolButtons()
{
    for (const TToolRow& row : TOOL_ROWS) {
        if (TToolButton* button = mToolBar->FindItem(row.name)) button->setEnabled(HasDebugger());
        if (QAction* action = mMenuBar->findChild<QAction*>(QString::fromLatin1(row.name)))
            action->setEnabled(HasDebugger());
    }
}

void TDebugView::SetToolBarStyle()
{
    bool flat = false;
    if (gIAPs.GetBool("FlatToolBar", &flat) != 0) flat = false;
    mToolBar->SetFlat(flat);
}

void TDebugView::SetToolTip()
{
    for (const TToolRow& row : TOOL_ROWS)
        if (TToolButton* button = mToolBar->FindItem(row.name)) button->SetTip(platform::get_string(row.tip));
}

void TDebugView::SetViewLabel()
{
    mCallStackLabel->setText(QString::fromStdString(platform::get_string("Call Stack")));
    mVarLabel->setText(QString::fromStdString(platform::get_string("Variables")));
}

void TDebugView::SetFontFamilyAndSize()
{
    QFont font(installed_font_family(QString::fromStdString(gPrefs.DebugFontFamily())));
    font.setPointSizeF(gPrefs.DebugFontSize.load());
    mCallStackView->setFont(font);
    mVarView->setFont(font);
    mSrcCodeView->setFont(font);
}

void TDebugView::AttachedToWindow()
{
    TBasicView::AttachedToWindow();
    mToolBar->SetTargetForItems(this);
    SetToolTip();
}

void TDebugView::IAPChanged(platform::Message* notice)
{
    std::string item;
    if (notice == nullptr || notice->FindString("IAP:SrcIAPItem", &item) != platform::kOk) return;
    if (item == "FlatToolBar") SetToolBarStyle();
    if (item == "AccKeyFormat2") SetMenuLabels();
}

void TDebugView::LanguageChanged()
{
    SetViewLabel();
    SetToolTip();
    SetMenuLabels();
}

// --- set-up ---

void TDebugView::ClearVar()
{
    mVars.Clear();
    mVarView->SetVar(&mVars);
}

void TDebugView::SetSrcCode(const std::string& source)
{
    mSrcCodeView->SetSrcCode(source, gPrefs.BreakAtStart.load());
    mSrcCodeView->MarkBreakPoints(mBreakPoints.Lines());
    mListTextPending = false;
}

void TDebugView::ClearCallStack()
{
    mCallStackView->ClearCallStack();
}

void TDebugView::SetVar()
{
    // The machine has not started: its records may be read here.
    if (mRunView != nullptr && mRunView->MidCode() != nullptr) mVars.SetFrom(*mRunView->MidCode());
    mVarView->SetVar(&mVars);
}

void TDebugView::SetVMachine(TVMachine* machine)
{
    const int64_t run = debug_run_number(machine);
    if (run == 0) {
        mActiveRun = 0;
        UpdateToolButtons();
        if (mListTextPending) ShowListText();
        return;
    }
    mShownRun = mActiveRun = run;
    UpdateToolButtons();
    // A run killed in a break must not leave the next one looking stopped.
    mState = DRM_RUN;
    mCurrentLine = -1;
    KeyboardWaitChanged(false);
}

void TDebugView::KeyboardWaitChanged(bool waiting)
{
    mKeyboardWaiting = waiting;
    mStatus->setText(
        waiting ? QString::fromStdString(" " + platform::get_string("Waiting for keyboard input in the run window"))
                : QString());
    if (!waiting || mRunView == nullptr) return;
    // The debug window has the keyboard after a step; what the user types now is for the program.
    if (TBasicWindow* window = mRunView->Window()) window->Appear();
}

void TDebugView::SetFirstBreakPoint()
{
    // The rows marked: the first one under "BrkS", and those of the kept break points.
    // "BrkS" stops at the line that runs first too, which under the old-listings
    // setting need not be the first row (the list runs in the order of its numbers).
    const bool breakAtStart = gPrefs.BreakAtStart.load();
    WithDebugger([&](TDebugControl& debugger) {
        for (const auto& [line, later] : mSrcCodeView->MarkedLines()) debugger.AddBreakPoint(line, later);
        if (breakAtStart) debugger.SetDebugRunMode(DRM_STEP_IN);
    });
}

// --- the editor's list between runs ---

void TDebugView::ListStateChanged(const TListState& state)
{
    const bool another = state.Serial != mListSerial;
    mListSerial = state.Serial;
    ShowStoreAlert(mBreakPoints.ListStateChanged(state));
    if (another && mActiveRun == 0) mSrcCodeView->MarkBreakPoints(mBreakPoints.Lines(), true);
}

void TDebugView::ListTextChanged(const std::string& text)
{
    // An undo or redo of a renumbering takes the break points with it.
    mBreakPoints.TextChanged(text);
    mListText = text;
    mListTextPending = true;
    if (mActiveRun == 0) ShowListText();
}

void TDebugView::ListRenumbered(const std::string& before, const std::string& after)
{
    mBreakPoints.Renumbered(before, after);
}

void TDebugView::ShowListText()
{
    mListTextPending = false;
    // The rows the compiler's copy has, as a run would show them.
    const TFormattedSource source = format_source_for_compiler(mListText);
    // The edit goes on where the user looks: the list keeps its place.
    const int scrolled = mSrcCodeView->verticalScrollBar()->value();
    mSrcCodeView->SetSrcCode(source.Error.empty() ? source.Text : mListText, false);
    mSrcCodeView->MarkBreakPoints(mBreakPoints.Lines());
    mSrcCodeView->verticalScrollBar()->setValue(scrolled);
}

void TDebugView::ShowStoreAlert(const std::string& alert)
{
    if (alert.empty()) return;
    // After the handler that met it: it may be in the middle of opening a list.
    QTimer::singleShot(0, this, [alert] { TErrorAlertSink(kRunAppName).ShowAlert(alert); });
}

void TDebugView::WithDebugger(const std::function<void(TDebugControl&)>& use)
{
    if (mRunView == nullptr || mActiveRun == 0) return;
    mRunView->Session().WithDebugger(mActiveRun, use);
}

// --- the machine's reports ---

void TDebugView::Post(const platform::Message& message)
{
    mReports.Add(message);
    QMetaObject::invokeMethod(
        this, [this] { ShowReports(); }, Qt::QueuedConnection);
}

// A line, a call, a return or an assignment is handled by noting it: the machine goes
// on at once (the reply answers as it goes) and the lists catch up at the next repaint.
bool TDebugView::Deliver(const platform::Message& message, TDebugReply reply, platform::bigtime_t)
{
    if (mReports.Note(message)) {
        // Noted before the flag is looked at: a repaint that clears the flag after
        // this takes the note with it.
        if (!mRepaintPending.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { QTimer::singleShot(REPAINT_MILLIS, this, [this] { ShowReports(); }); },
                Qt::QueuedConnection);
        return true;
    }
    // The answer goes when the handler has run, or when Qt drops the call unrun.
    auto answer = std::make_shared<TDebugReply>(std::move(reply));
    QMetaObject::invokeMethod(
        this,
        [this, message, answer] {
            ShowReports();
            HandleMachineMessage(message);
            answer->Answer();
        },
        Qt::QueuedConnection);
    return true;
}

void TDebugView::ShowReports()
{
    mRepaintPending.store(false);
    for (const TDebugReport& report : mReports.Take()) {
        if (report.Posted)
            HandleMachineMessage(report.Message);
        else if (report.Notes.Run == mShownRun)
            ShowNotes(report.Notes);
    }
}

void TDebugView::ShowNotes(const TDebugNotes& notes)
{
    for (int32_t i = 0; i < notes.Returns; ++i) mCallStackView->RemoveCallStack();
    for (const int32_t line : notes.Calls) mCallStackView->AddCallStack(line, mSrcCodeView->Line(line));
    for (const auto& [key, value] : notes.Values)
        if (mVars.ApplyValue(key.first, key.second, value)) mVarView->UpdateVarInfo(key.first, key.second);
    if (notes.Line) ShowCurrentLine(*notes.Line, notes.LineLater);
}

void TDebugView::ShowCurrentLine(int32_t line, int32_t later)
{
    mCurrentLine = line;
    mCurrentLater = later;
    mCallStackView->SetCurLine(line, platform::replace_placeholder(platform::get_string("[Current] %Num%"), "%Num%",
                                                                   mSrcCodeView->Line(line, later)));
}

void TDebugView::HandleMachineMessage(const platform::Message& message)
{
    int64_t run = 0;
    if (message.FindInt64(debug_msg::Run, &run) != platform::kOk || run != mShownRun) return;
    platform::Message copy(message);
    MessageReceived(&copy);
}

void TDebugView::MessageReceived(platform::Message* message)
{
    int32_t line = 0;
    const bool hasLine = message->FindInt32(debug_msg::LineNum, &line) == platform::kOk;
    int32_t later = 0;
    message->FindInt32(debug_msg::Later, &later);
    switch (message->what) {
    case debug_msg::CurLine:
        if (hasLine) ShowCurrentLine(line, later);
        break;
    case debug_msg::CallAdded:
        if (hasLine) mCallStackView->AddCallStack(line, mSrcCodeView->Line(line));
        break;
    case debug_msg::CallRemoved: mCallStackView->RemoveCallStack(); break;
    case debug_msg::VarsUpdated:
        for (const auto& [name, element] : mVars.ApplyUpdate(*message)) mVarView->UpdateVarInfo(name, element);
        break;
    case debug_msg::VarReset: {
        const std::string name = mVars.ApplyReset(*message);
        if (!name.empty()) mVarView->ResetVar(name);
        break;
    }
    case debug_msg::KeyWait: {
        bool waiting = false;
        if (message->FindBool(debug_msg::Waiting, &waiting) == platform::kOk) KeyboardWaitChanged(waiting);
        break;
    }
    case debug_msg::BreakBegun:
        if (!hasLine) break;
        KeyboardWaitChanged(false);
        mSrcCodeView->Break(line, later);
        mCurrentLine = line;
        mCurrentLater = later;
        mState = DRM_BREAK;
        if (TBasicWindow* window = Window()) window->Appear();
        break;
    case debug_msg::RunEnded: {
        bool killed = false;
        bool failed = false;
        bool broken = false;
        message->FindBool(debug_msg::Failed, &failed);
        message->FindBool(debug_msg::Broken, &broken);
        if (message->FindBool(debug_msg::Killed, &killed) == platform::kOk && killed) {
            mCallStackView->SetCurLine(-1, platform::get_string("[Killed]"));
            mSrcCodeView->Unbreak();
        } else if (failed || broken) {
            // Stopped where the error or STOP stands: the list shows that line.
            mCallStackView->SetCurLine(-1, platform::get_string(failed ? "[Error]" : "[Break]"));
            mSrcCodeView->Unbreak();
        } else {
            mCallStackView->SetCurLine(-1, platform::get_string("[Done]"));
        }
        // The first line's mark was for this run only.
        mSrcCodeView->ClearStartMark();
        mActiveRun = 0;
        UpdateToolButtons();
        KeyboardWaitChanged(false);
        if (mListTextPending) ShowListText();
        break;
    }
    case debug_msg::ShowLine:
        if (hasLine) mSrcCodeView->ScrollToSpecifyLineNum(line);
        break;
    case kBreakPointChanged: {
        bool set = false;
        if (!hasLine || message->FindBool("BPSet", &set) != platform::kOk) break;
        // The row's mark shows the change whoever reported it. The kept break points
        // name numbers: one stays while a row of its number has a mark.
        mSrcCodeView->SetMark(line, later, set);
        ShowStoreAlert(mBreakPoints.Set(line, set || mSrcCodeView->HasMark(line)));
        WithDebugger([&](TDebugControl& debugger) {
            if (set)
                debugger.AddBreakPoint(line, later);
            else
                debugger.RemoveBreakPoint(line, later);
        });
        break;
    }
    case kDebugRunMessage: Command(TDebugCommand::Run); break;
    case kDebugPauseMessage: MItemStopClicked(); break;
    case kDebugStepOverMessage: Command(TDebugCommand::StepOver); break;
    case kDebugStepInMessage: Command(TDebugCommand::StepIn); break;
    case kDebugStepOutMessage: Command(TDebugCommand::StepOut); break;
    case kDebugKillMessage: Command(TDebugCommand::Kill); break;
    case kToggleBreakPointMessage: {
        // The row chosen in the source list, of two rows of one number the one chosen.
        const int chosen = mSrcCodeView->SelectedRow();
        if (chosen >= 0)
            mSrcCodeView->ToggleRow(chosen);
        else
            Command(TDebugCommand::BreakPoint);
        break;
    }
    default: TBasicView::MessageReceived(message); break;
    }
}

// --- the debugger's keys ---

TDebugStand TDebugView::Stand() const
{
    // A run that a run-time error ended keeps its machine until the next run.
    if (!HasDebugger() || mRunView == nullptr || mRunView->RunEnded()) return TDebugStand::None;
    if (mState == DRM_BREAK) return TDebugStand::Break;
    return mKeyboardWaiting ? TDebugStand::Input : TDebugStand::Running;
}

bool TDebugView::TakesDebugKey(const std::string& keys) const
{
    const std::optional<TDebugCommand> command = debug_command_of_key(keys);
    return command && debug_key_verdict(*command, Stand()).Taken;
}

void TDebugView::DebugKeyDown(const std::string& keys, std::optional<int32_t> line)
{
    if (const std::optional<TDebugCommand> command = debug_command_of_key(keys)) Command(*command, line);
}

void TDebugView::Command(TDebugCommand command, std::optional<int32_t> line)
{
    // Break Point acts between runs too, on the source list's lines.
    const TDebugKeyVerdict verdict = command == TDebugCommand::BreakPoint ? TDebugKeyVerdict{true, true, nullptr}
                                                                          : debug_key_verdict(command, Stand());
    if (!verdict.Acts) {
        if (verdict.Refusal != nullptr) ShowRefusal(platform::get_string(verdict.Refusal));
        return;
    }
    switch (command) {
    case TDebugCommand::Run: MItemRunClicked(); break;
    case TDebugCommand::StepOver: Unbreak(DRM_STEP_OVER); break;
    case TDebugCommand::StepIn: Unbreak(DRM_STEP_IN); break;
    case TDebugCommand::StepOut: Unbreak(DRM_STEP_OUT); break;
    case TDebugCommand::Kill: MItemKillClicked(); break;
    case TDebugCommand::BreakPoint: ToggleBreakPoint(line); break;
    }
}

void TDebugView::ToggleBreakPoint(std::optional<int32_t> line)
{
    const int32_t at = line.value_or(mActiveRun != 0 ? mCurrentLine : -1);
    if (at < 0) {
        ShowRefusal(platform::get_string("Choose a line in the list first."));
        return;
    }
    // The line the run stands on is the row it is at.
    if (!mSrcCodeView->ToggleBreakPoint(at, line ? 0 : mCurrentLater))
        ShowRefusal(platform::replace_placeholder(platform::get_string("The list has no line %Num%."), "%Num%",
                                                  std::to_string(at)));
}

void TDebugView::ShowRefusal(const std::string& text)
{
    mStatus->setText(QString::fromStdString(" " + text));
    QApplication::beep();
}

// --- the tool bar ---

void TDebugView::Unbreak(TDebugRunMode mode)
{
    if (!HasDebugger() || mState != DRM_BREAK) return;
    mState = mode;
    mSrcCodeView->Unbreak();
    WithDebugger([mode](TDebugControl& debugger) {
        debugger.SetDebugRunMode(mode);
        debugger.Unbreak();
    });
}

void TDebugView::MItemRunClicked()
{
    if (mRunView != nullptr)
        if (TBasicWindow* window = mRunView->Window()) window->Appear();
    Unbreak(DRM_RUN);
}

void TDebugView::MItemStopClicked()
{
    WithDebugger([](TDebugControl& debugger) { debugger.SetDebugRunMode(DRM_STOP); });
}

void TDebugView::MItemKillClicked()
{
    if (!HasDebugger() || mRunView == nullptr) return;
    mActiveRun = 0;
    UpdateToolButtons();
    mRunView->Session().KillBasic();
}
