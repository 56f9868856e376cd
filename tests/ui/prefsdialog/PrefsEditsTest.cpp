// What each control writes to gPrefs, the notices it sends, and OK, Cancel and Defaults.

#include <QFileDialog>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include "foundation/PrinterFolder.h"

#include "tests/ui/prefsdialog/PrefsDialogTesting.h"

using namespace prefs_testing;

namespace {

using PrefsEdits = PrefsDialogFixture;

// The field opens at the default 11. Each key below writes its size to gPrefs at once but restarts
// the notice pause, and the clock moves only when the test advances it, so the timing of
// kPrefsMainFontChanged is fully controlled: it must go out exactly once, after the pause that
// follows the last key.
TEST_F(PrefsEdits, TypingASizeStoresEachStepAndAnnouncesItOnceAfterThePause)
{
    Open();
    // Moves the clock to just before the end of the pause: the wait has seen the new
    // time and goes on, one notice waits and nothing has reached the application.
    auto waitsUntilJustBeforeTheEnd = [&] {
        // The clock must hold one started wait before it moves; advancing first could let the wait
        // begin after the jump and count a whole new pause from there.
        ASSERT_TRUE(clock.WaitForParked(1)) << "a wait has started";
        // One tick short of the pause, so the notice must still be held back.
        clock.Advance(kPrefsFontNoticeDelay - 1);
        // A second park shows the wait woke on the jump, checked the time and went back to waiting
        // instead of firing.
        ASSERT_TRUE(clock.WaitForParked(1)) << "the wait has seen the new time";
        Settle();
        EXPECT_EQ(view->CountPendingNotices(), 1) << "one notice waits";
        EXPECT_EQ(sink.Count(kPrefsMainFontChanged), 0);
    };
    auto* field = Find<QLineEdit>("TxtCtrlMainWinFontSize");
    field->selectAll();
    // With all the text selected, Backspace empties the field, and an empty text leaves the stored
    // 11 as it was.
    QTest::keyClick(field, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(gPrefs.MainFontSize.load(), 11.0f) << "an empty field stores nothing";
    // A lone "1" is below the smallest size and is stored as 5.0, as "2.5" is in the next test;
    // the store changes now while the notice waits.
    QTest::keyClick(field, Qt::Key_1);
    Settle();
    EXPECT_EQ(gPrefs.MainFontSize.load(), 5.0f);
    ASSERT_NO_FATAL_FAILURE(waitsUntilJustBeforeTheEnd());
    // The field now reads "12", which is in range and stored unchanged, and this key starts the
    // pause again.
    QTest::keyClick(field, Qt::Key_2);
    Settle();
    EXPECT_EQ(gPrefs.MainFontSize.load(), 12.0f);
    // The second key started the pause again: the end of the first passes here.
    ASSERT_NO_FATAL_FAILURE(waitsUntilJustBeforeTheEnd());
    // This last tick ends the restarted pause; the notice is sent now and may take up to ten
    // seconds to reach the sink.
    clock.Advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count(kPrefsMainFontChanged) == 1; }, 10000));
    EXPECT_EQ(view->CountPendingNotices(), 0);
    // Give a wrongly kept wait the time to end and its notice the time to arrive.
    clock.Advance(3 * kPrefsFontNoticeDelay);
    // After a further three pauses no wait may be left on the clock, so a wait kept from the first
    // key would have fired by now.
    ASSERT_TRUE(clock.WaitForNoWaiters());
    Settle();
    // Open cleared the record, so the whole record is this one code: the first key's pause sent
    // nothing of its own.
    EXPECT_EQ(sink.Codes(), std::vector<uint32_t>{kPrefsMainFontChanged});
}

// The run size starts at the default 14. Text that gives no number stores nothing and sends
// nothing, while out-of-range numbers are clamped.
TEST_F(PrefsEdits, ASizeTextWithoutANumberStoresNothing)
{
    Open();
    // None of these three texts changes the stored 14, and the field keeps each one as typed
    // instead of rewriting it.
    for (const char* text : {"abc", "nan", "-nan"}) {
        SetText("TxtCtrlRunWinFontSize", QString::fromUtf8(text));
        EXPECT_EQ(gPrefs.RunFontSize.load(), 14.0f) << text;
        EXPECT_EQ(Find<QLineEdit>("TxtCtrlRunWinFontSize")->text(), text) << "kept as typed";
    }
    // A full pause passes first, so the zero below means the rejected texts queued no notice, not
    // merely that one had not fired yet.
    SettleNotices();
    EXPECT_EQ(sink.Count(kPrefsRunFontChanged), 0);
    // "inf" is taken as a number and held to the largest size, 50.
    SetText("TxtCtrlRunWinFontSize", "inf");
    EXPECT_EQ(gPrefs.RunFontSize.load(), 50.0f);
    SetText("TxtCtrlDebugWinFontSize", "2.5");
    EXPECT_EQ(gPrefs.DebugFontSize.load(), 5.0f);
    // One notice per font whose size changed; the run font's several edits still count once.
    SettleNotices();
    EXPECT_EQ(sink.Count(kPrefsRunFontChanged), 1);
    EXPECT_EQ(sink.Count(kPrefsDebugFontChanged), 1);
}

// Each row types one text, then checks the stored value, that the field keeps the text as typed
// rather than the clamped value, and exactly which notice went out.
TEST_F(PrefsEdits, NumberFieldsStoreClampedValuesAndKeepTheirText)
{
    Open();
    struct Case {
        const char* field;
        const char* text;
        std::function<int64_t()> stored;
        int64_t value;
        uint32_t notice;  // 0: none
    };
    // Each getter widens its store to int64_t, so one column of the table serves all three fields.
    auto interval = [] { return int64_t{gPrefs.AutoSaveInterval.load()}; };
    auto latency = [] { return gPrefs.MidiDelay.load(); };
    auto volume = [] { return int64_t{gPrefs.SoundVolume.load()}; };
    // Worked rows: the interval is kept to 1..99, so "0" gives 1 and "150" gives 99. The latency
    // is stored at a thousand times the typed value, so "12" gives 12000, while "3001" would be
    // 3001000 and is held to 3000000. The volume is kept to 0..200. Only the interval field sends
    // a notice, and it sends one even for "abc".
    const Case cases[] = {
        {"TxtCtrlAutoSaveInterval", "0", interval, 1, kPrefsAutoSaveChanged},
        {"TxtCtrlAutoSaveInterval", "150", interval, 99, kPrefsAutoSaveChanged},
        {"TxtCtrlAutoSaveInterval", "abc", interval, 1, kPrefsAutoSaveChanged},
        {"TxtCtrlMidiLatency", "3001", latency, 3000000, 0},
        {"TxtCtrlMidiLatency", "3000000", latency, 3000000, 0},
        {"TxtCtrlMidiLatency", "-5", latency, 0, 0},
        {"TxtCtrlMidiLatency", "12", latency, 12000, 0},
        {"TxtCtrlSsgVolume", "250", volume, 200, 0},
        {"TxtCtrlSsgVolume", "-1", volume, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing before each row limits the notice check to that row's edit.
        sink.Clear();
        SetText(c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(c.stored(), c.value) << c.field << " " << c.text;
        EXPECT_EQ(Find<QLineEdit>(c.field)->text(), c.text);
        EXPECT_EQ(sink.Codes(), c.notice ? std::vector<uint32_t>{c.notice} : std::vector<uint32_t>{}) << c.text;
    }
}

// Each box is clicked once. Its stored flag must flip, the mark must match the store, and only the
// boxes given a code may send a notice.
TEST_F(PrefsEdits, CheckBoxesStoreTheirValueAndSomeAnnounceIt)
{
    Open();
    struct Case {
        const char* box;
        std::function<bool()> stored;
        uint32_t notice;  // 0: none
    };
    const Case cases[] = {
        {"CBoxConvert98", [] { return gPrefs.ConvertPC98Chars.load(); }, 0},
        {"CBoxWordWrap", [] { return gPrefs.WordWrap.load(); }, kPrefsWordWrapChanged},
        {"CBoxAutoSaveRegular", [] { return gPrefs.AutoSaveRegularly.load(); }, kPrefsAutoSaveChanged},
        {"CBoxAutoSaveBeforeRun", [] { return gPrefs.AutoSaveBeforeRun.load(); }, 0},
        {"CBoxShowSplash", [] { return gPrefs.ShowSplash.load(); }, 0},
        {"CBoxBreakAtStart", [] { return gPrefs.BreakAtStart.load(); }, 0},
        {"CBoxSpeedControl", [] { return gPrefs.UseSpeedControl.load(); }, kPrefsSpeedControlChanged},
    };
    for (const Case& c : cases) {
        sink.Clear();
        // The value is read before the click, so the row holds whatever each store's default is.
        const bool before = c.stored();
        Click(c.box);
        EXPECT_NE(c.stored(), before) << c.box;
        EXPECT_EQ(Find<QCheckBox>(c.box)->isChecked(), c.stored()) << c.box;
        EXPECT_EQ(sink.Codes(), c.notice ? std::vector<uint32_t>{c.notice} : std::vector<uint32_t>{}) << c.box;
    }
}

// A default TPrefs saves regularly, which is why the interval field starts enabled; one click
// clears the flag and greys the field.
TEST_F(PrefsEdits, TheIntervalFieldFollowsItsCheckBox)
{
    Open();
    auto* interval = Find<QLineEdit>("TxtCtrlAutoSaveInterval");
    EXPECT_TRUE(interval->isEnabled());
    Click("CBoxAutoSaveRegular");
    EXPECT_FALSE(interval->isEnabled());
}

// The switch is set before Open because the slider and field are greyed while it is off, as a
// later test shows.
TEST_F(PrefsEdits, TheSpeedTextMovesTheSliderToItsLeadingDigit)
{
    gPrefs.UseSpeedControl = true;
    Open();
    auto* slider = Find<QSlider>("SliderSpeedControl");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->value(), 20);
    // "50" is below the smallest interval and is stored as 100, whose leading digit puts the
    // slider at 1. "290" is kept as typed and its leading 2 gives position 2.
    SetText("TxtCtrlSpeedControl", "50");
    EXPECT_EQ(gPrefs.SpeedControlInterval.load(), 100);
    EXPECT_EQ(slider->value(), 1);
    SetText("TxtCtrlSpeedControl", "290");
    EXPECT_EQ(gPrefs.SpeedControlInterval.load(), 290);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(Find<QLineEdit>("TxtCtrlSpeedControl")->text(), "290");
    // Open cleared the record, so no code may appear at all.
    EXPECT_TRUE(sink.Codes().empty()) << "the interval has no notice";
}

// While the slider is held down, each setValue is a user drag as QAbstractSlider sees it, with
// sliderMoved emitted as well as valueChanged.
TEST_F(PrefsEdits, DraggingTheSliderWritesTheFieldWithoutAnEcho)
{
    gPrefs.UseSpeedControl = true;
    Open();
    auto* slider = Find<QSlider>("SliderSpeedControl");
    auto* field = Find<QLineEdit>("TxtCtrlSpeedControl");
    // The spy exists before any drag, so a count of zero at the end means the slider wrote the
    // field without textChanged reaching any listener.
    QSignalSpy edits(field, &QLineEdit::textChanged);
    slider->setSliderDown(true);
    for (int position = 21; position <= 25; ++position) slider->setValue(position);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == "70000"; }, 5000)) << "moves are taken while dragging";
    // The slider moves back to 20 before release, so the value kept is 20000 from the release
    // position, not the 70000 seen mid-drag.
    slider->setValue(20);
    slider->setSliderDown(false);
    Settle();
    EXPECT_EQ(gPrefs.SpeedControlInterval.load(), 20000);
    EXPECT_EQ(field->text(), "20000");
    EXPECT_EQ(edits.count(), 0) << "the field's own message stayed away";
    // A plain move with the slider up is handled too: position 46 pairs with 10000000.
    slider->setValue(46);
    Settle();
    EXPECT_EQ(gPrefs.SpeedControlInterval.load(), 10000000);
    EXPECT_EQ(field->text(), "10000000");
}

// Speed control is off in a default TPrefs: the slider and field start disabled and the unit label
// grey. One click enables both and turns the label black.
TEST_F(PrefsEdits, TheSpeedControlsFollowTheirSwitch)
{
    Open();
    auto* slider = Find<QSlider>("SliderSpeedControl");
    auto* field = Find<QLineEdit>("TxtCtrlSpeedControl");
    auto* unit = Find<QWidget>("StrViewSpeedControl");
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(unit->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    Click("CBoxSpeedControl");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(unit->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(PrefsEdits, TheEncodingDecidesWhetherPC98CharactersCanBeConverted)
{
    Open();
    auto* convert = Find<QCheckBox>("CBoxConvert98");
    struct Case {
        int index;
        bool enabled;
    };
    // The picks alternate so each row changes the box's state: indexes 2 and 3 grey it, 0 and 4
    // enable it.
    const Case cases[] = {{2, false}, {0, true}, {3, false}, {4, true}};
    for (const Case& c : cases) {
        sink.Clear();
        Choose("MFieldDefaultEncoding", c.index);
        EXPECT_EQ(gPrefs.DefaultEncoding.load(), c.index);
        EXPECT_EQ(convert->isEnabled(), c.enabled) << c.index;
        // Greying changes only whether the box can be used; its mark is left alone.
        EXPECT_TRUE(convert->isChecked()) << "the mark stays as \"Cv98\" is";
        EXPECT_EQ(sink.Codes(), std::vector<uint32_t>{kPrefsDefaultEncodingChanged});
    }
    // The store is written directly, not through the box, and the next pick must refresh the mark
    // from gPrefs.
    gPrefs.ConvertPC98Chars = false;
    Choose("MFieldDefaultEncoding", 0);
    EXPECT_FALSE(convert->isChecked());
}

// The test checks whether the convert box's Alt shortcut acts while the box is greyed.
TEST_F(PrefsEdits, TheGreyedConvertBoxIgnoresItsLetter)
{
    Open();
    auto* convert = Find<QCheckBox>("CBoxConvert98");
    auto* wrap = Find<QCheckBox>("CBoxWordWrap");
    // The shortcut is tried on the page that holds the box.
    view->TabView()->setCurrentIndex(1);  // the Edit page, where the box is
    for (int index : {2, 0}) {
        SCOPED_TRACE(index);
        Choose("MFieldDefaultEncoding", index);
        const bool before = gPrefs.ConvertPC98Chars.load();
        wrap->setFocus();
        // The key goes to the word-wrap box, which has the focus, so any change to the convert
        // flag must come from the dialog taking 9 as the convert box's letter.
        QTest::keyClick(wrap, Qt::Key_9, Qt::AltModifier);
        Settle();
        // Only the enabled box (with the automatic encoding) takes the letter.
        EXPECT_EQ(gPrefs.ConvertPC98Chars.load(), convert->isEnabled() ? !before : before);
        EXPECT_EQ(convert->isChecked(), gPrefs.ConvertPC98Chars.load());
    }
}

// The pages change from the keyboard as in other dialogs, whatever control has it: a
// tab's letter with Alt, Ctrl+Tab and Ctrl+PageDown forwards, Ctrl+Shift+Tab and
// Ctrl+PageUp back, round the ends. A focused font menu keeps its font.
TEST_F(PrefsEdits, KeysChangeThePagesAndLeaveTheFocusedControlAlone)
{
    Open();
    QTabWidget* tabs = view->TabView();
    auto* font = Find<QComboBox>("MFieldMainWinFontFamily");
    // Choosing a family and letting its notice out first means the count at the end sees only what
    // the page keys cause.
    Choose("MFieldMainWinFontFamily", 0);
    SettleNotices();
    sink.Clear();
    const QString chosen = font->currentText();
    font->setFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // clang-format off
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::ControlModifier,                    1},
        {Qt::Key_PageDown, Qt::ControlModifier,                    2},
        {Qt::Key_Tab,      Qt::ControlModifier,                    3},
        {Qt::Key_Tab,      Qt::ControlModifier,                    0},
        {Qt::Key_PageUp,   Qt::ControlModifier,                    3},
        {Qt::Key_Backtab,  Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_E,        Qt::AltModifier,                        1},
        {Qt::Key_T,        Qt::AltModifier,                        3},
        {Qt::Key_A,        Qt::AltModifier,                        2},
        {Qt::Key_F,        Qt::AltModifier,                        0},
    };
    // clang-format on
    for (const Step& step : steps) {
        const int before = tabs->currentIndex();
        // The keys go to the focused combo box, where PageUp and PageDown would normally step its
        // item; the unchanged text after the loop rules that out. The rows include both wraps: Tab
        // from the last page goes to 0, and PageUp from 0 goes to 3.
        QTest::keyClick(font, step.key, step.modifiers);
        Settle();
        EXPECT_EQ(tabs->currentIndex(), step.page) << "from page " << before;
    }
    EXPECT_EQ(font->currentText(), chosen);
    SettleNotices();
    EXPECT_EQ(sink.Count(kPrefsMainFontChanged), 0);
}

// The mode is stored as chosen, and no notice goes out.
TEST_F(PrefsEdits, ACompatibilityModeIsStoredWithoutANotice)
{
    Open();
    Choose("MFieldCompatiMode", 3);
    EXPECT_EQ(gPrefs.CompatMode.load(), 3);
    Choose("MFieldCompatiMode", 2);
    EXPECT_EQ(gPrefs.CompatMode.load(), 2);
    EXPECT_TRUE(sink.Codes().empty());
}

TEST_F(PrefsEdits, AStoredIndexWithoutAnItemMarksNothing)
{
    gPrefs.DefaultEncoding = 1;  // the separator's place
    gPrefs.CompatMode = 7;
    Open();
    // An index of -1 means no item is current; the encoding's 1 and the mode's 7 both lead there.
    EXPECT_EQ(Find<QComboBox>("MFieldDefaultEncoding")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("MFieldCompatiMode")->currentIndex(), -1);
}

// Synth A is listed before Open, so its item starts checked and the button shows its name.
TEST_F(PrefsEdits, ChoosingAnOutputTogglesItInTheList)
{
    gPrefs.SetMidiOutputs({"Synth A"});
    Open();
    QAction* synthA = MidiItem("Synth A");
    ASSERT_NE(synthA, nullptr);
    EXPECT_TRUE(synthA->isChecked());
    EXPECT_EQ(Find<QToolButton>("MFieldMidiOut")->text(), "Synth A");

    // Unchoosing a checked output empties the list and sends one notice carrying that consumer's
    // endpoint id, with "MODis" set true for a removal.
    synthA->trigger();
    Settle();
    EXPECT_TRUE(gPrefs.MidiOutputs().empty());
    EXPECT_FALSE(MidiItem("Synth A")->isChecked());
    ASSERT_EQ(sink.Messages().size(), 1u);
    Message first = sink.Messages()[0];
    EXPECT_EQ(first.what, kPrefMidiOutChanged);
    int32_t id = 0;
    bool taken = false;
    EXPECT_EQ(first.FindInt32("be:id", &id), platform::kOk);
    EXPECT_EQ(id, platform::midi_endpoint_id(20, 0));
    EXPECT_EQ(first.FindBool("MODis", &taken), platform::kOk);
    EXPECT_TRUE(taken);

    MidiItem("Synth B")->trigger();
    MidiItem("Synth A")->trigger();
    Settle();
    // The stored list keeps the order of choosing.
    EXPECT_EQ(gPrefs.MidiOutputs(), (std::vector<std::string>{"Synth B", "Synth A"}));
    // The button lists names in menu order, which follows the roster, not the order of choosing.
    EXPECT_EQ(Find<QToolButton>("MFieldMidiOut")->text(), "Synth A, Synth B");
    Message last = sink.Messages().back();
    EXPECT_EQ(last.FindBool("MODis", &taken), platform::kOk);
    // Adding an output sends "MODis" as false.
    EXPECT_FALSE(taken);
}

// Two consumers may bear one name; "CoMO" holds names. A name stays listed while any
// consumer of that name is connected, and only the consumers really connected are
// checked: while none of the name is, the first of the name, which the run view
// connects.
TEST_F(PrefsEdits, SameNamedOutputsKeepTheirNameWhileOneIsConnected)
{
    const int32_t first = platform::midi_endpoint_id(20, 0);
    const int32_t second = platform::midi_endpoint_id(22, 0);
    // A second consumer now shares the name Synth A, and only the first is connected before Open.
    roster.AddConsumer(second, "Synth A");
    gPrefs.SetMidiOutputs({"Synth A"});
    roster.Connect(first);
    Open();
    // The menu follows the roster: Synth A (20), Synth B (21), Synth A (22).
    const QList<QAction*> items = view->MidiOutMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    auto marks = [&] {
        std::vector<bool> checked;
        for (QAction* item : view->MidiOutMenu()->actions()) checked.push_back(item->isChecked());
        return checked;
    };
    auto last_notice = [&](int32_t* id, bool* taken) {
        ASSERT_FALSE(sink.Messages().empty());
        const Message notice = sink.Messages().back();
        ASSERT_EQ(notice.what, kPrefMidiOutChanged);
        ASSERT_EQ(notice.FindInt32("be:id", id), platform::kOk);
        ASSERT_EQ(notice.FindBool("MODis", taken), platform::kOk);
    };
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Find<QToolButton>("MFieldMidiOut")->text(), "Synth A");

    // Choosing the unconnected one of the name keeps the name.
    items[2]->trigger();
    Settle();
    EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth A"});
    int32_t id = 0;
    bool taken = true;
    // The notice names the second endpoint as added, but its item stays unchecked because marks
    // follow the roster's connections, which only this test changes.
    last_notice(&id, &taken);
    EXPECT_EQ(id, second);
    EXPECT_FALSE(taken);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));

    // Both connected: both checked, the name shown once; unchoosing either keeps the
    // name, for the other is still connected.
    roster.Connect(second);
    // The menu reads the connections again only when this request arrives.
    window->PostMessage(Message(kUpdateMenuMidiOutRqtd));
    Settle();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Find<QToolButton>("MFieldMidiOut")->text(), "Synth A");
    // Index 2 is unchosen first, then 0. Each time the other one of the name is still connected,
    // so the name stays and the notice carries "MODis" false.
    for (const int index : {2, 0}) {
        items[index]->trigger();
        Settle();
        EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth A"}) << index;
        last_notice(&id, &taken);
        EXPECT_FALSE(taken) << index;
    }

    // With the second one gone from the connections, unchoosing the first takes the
    // name out.
    roster.Disconnect(second);
    // With only the first connected again, the refreshed marks show just the first item.
    window->PostMessage(Message(kUpdateMenuMidiOutRqtd));
    Settle();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    // Now no other consumer of the name is connected, so unchoosing the first removes the name and
    // sends "MODis" true with the first endpoint.
    items[0]->trigger();
    Settle();
    EXPECT_TRUE(gPrefs.MidiOutputs().empty());
    last_notice(&id, &taken);
    EXPECT_EQ(id, first);
    EXPECT_TRUE(taken);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
}

// The menu was built while Synth B existed; triggering its item after the consumer is gone must
// store nothing and send nothing.
TEST_F(PrefsEdits, AnOutputThatIsGoneChangesNothing)
{
    Open();
    QAction* synthB = MidiItem("Synth B");
    roster.RemoveConsumer(platform::midi_endpoint_id(21, 0));
    synthB->trigger();
    Settle();
    EXPECT_TRUE(gPrefs.MidiOutputs().empty());
    EXPECT_TRUE(sink.Codes().empty());
}

TEST_F(PrefsEdits, ConnectionsMadeElsewhereAreMarkedAndCancelKeepsThem)
{
    Open();
    // The store changes behind the dialog after Open, as a connection made elsewhere would.
    gPrefs.SetMidiOutputs({"Synth B"});
    window->PostMessage(Message(kUpdateMenuMidiOutRqtd));
    Settle();
    EXPECT_TRUE(MidiItem("Synth B")->isChecked());
    roster.AddConsumer(platform::midi_endpoint_id(40, 0), "Piano");
    // Rebuilding the menu adds the new consumer and keeps the existing mark.
    window->PostMessage(Message(kRecreateMenuMidiOutRqtd));
    Settle();
    ASSERT_NE(MidiItem("Piano"), nullptr);
    EXPECT_TRUE(MidiItem("Synth B")->isChecked());
    // Cancel must not undo this list: it was never changed through the dialog, so Cancel sends no
    // MIDI notice either.
    Click("ButtonCancel");
    EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth B"});
    EXPECT_EQ(sink.Count(kPrefMidiOutChanged), 0);
}

TEST_F(PrefsEdits, ThePrinterFolderIsChosenInAFolderChooserAndUseDefaultForgetsIt)
{
    Open();
    auto* field = Find<QLineEdit>("TxtCtrlPrinterFolder");
    EXPECT_TRUE(field->isReadOnly());
    // The field cannot be typed in, and an empty store shows the default folder's path.
    EXPECT_EQ(field->text().toStdString(), default_printer_folder()) << "empty: the default folder's path";

    // The chooser opens in front with the keyboard, at the nearest folder that exists.
    gPrefs.SetPrinterFolder((root / "not made yet" / "deeper").string());
    // UpdateCompos makes the controls show the store written just above.
    view->UpdateCompos();
    Click("ButtonPrinterChoose");
    QFileDialog* panel = view->PrinterFolderPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(panel->directory().absolutePath().toStdString(), root.string());
    gPrefs.SetPrinterFolder("");
    view->UpdateCompos();

    struct Step {
        std::function<void()> act;  // with the chooser open, or on the dialog
        bool inChooser;
        std::string stored;
        int notices;  // of kPrefsPrinterFolderChanged so far
    };
    const std::string chosen = (root / "printed").string();
    const Step steps[] = {
        {[&] { panel->reject(); }, true, "", 0},
        {[&] {
             emit panel->fileSelected(QString::fromStdString(chosen));
             // The selection is emitted directly and the chooser closed as accepted, so the step
             // does not depend on the platform's file panel.
             static_cast<QDialog*>(panel)->done(QDialog::Accepted);
         },
         true, chosen, 1},
        {[&] { Click("ButtonPrinterDefault"); }, false, "", 2},
        {[&] { Click("ButtonPrinterDefault"); }, false, "", 2},
    };
    // Steps run in order and the notice counts build up: a rejected chooser stores nothing, an
    // accepted one stores the path and sends the first notice, Use Default empties the store and
    // sends a second, and a second Use Default finds the store already empty and sends nothing.
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Each step closes the chooser, so steps that need it reopen it first.
        if (steps[i].inChooser && !panel->isVisible()) Click("ButtonPrinterChoose");
        steps[i].act();
        Settle();
        EXPECT_FALSE(panel->isVisible()) << "step " << i;
        EXPECT_EQ(gPrefs.PrinterFolder(), steps[i].stored) << "step " << i;
        const std::string shown = steps[i].stored.empty() ? default_printer_folder() : steps[i].stored;
        EXPECT_EQ(field->text().toStdString(), shown) << "step " << i;
        EXPECT_EQ(sink.Count(kPrefsPrinterFolderChanged), steps[i].notices) << "step " << i;
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << "the keys come back to the dialog";
}

// Three kinds of edit are made and cancelled; each value goes back to what it was at Open, and the
// word-wrap notice is sent once when chosen and once in Cancel's differences.
TEST_F(PrefsEdits, CancelPutsBackAndAnnouncesEachChangeAgain)
{
    Open();
    Click("CBoxWordWrap");
    Choose("MFieldMainWinFontFamily", 0);
    SetText("TxtCtrlSsgVolume", "150");
    Click("ButtonCancel");
    SettleNotices();
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(gPrefs.WordWrap.load());
    // Index 0 was Alpha Sans; Cancel brings back the family stored before the choice.
    EXPECT_EQ(gPrefs.MainFontFamily(), "Zado Vereru");
    EXPECT_EQ(gPrefs.SoundVolume.load(), 80);
    EXPECT_EQ(Find<QLineEdit>("TxtCtrlSsgVolume")->text(), "80");
    EXPECT_EQ(sink.Count(kPrefsWordWrapChanged), 2);
    // Once chosen, once in Cancel's differences, once after the shown size.
    EXPECT_EQ(sink.Count(kPrefsMainFontChanged), 3);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(kSettingsFolder, kPrefsFile))) << "nothing saved";
}

TEST_F(PrefsEdits, CancelWithoutChangesSendsNoDifference)
{
    Open();
    Click("ButtonCancel");
    SettleNotices();
    // Only the notices of the values shown again: the interval field answers with
    // 'parc', each size field with its font notice; a difference would add a second.
    EXPECT_EQ(sink.Count(kPrefsAutoSaveChanged), 1);
    for (uint32_t code : kDifferenceNotices) {
        const bool shownSize =
            code == kPrefsMainFontChanged || code == kPrefsRunFontChanged || code == kPrefsDebugFontChanged;
        EXPECT_EQ(sink.Count(code), shownSize ? 1 : 0) << code;
    }
    // Four is one auto-save notice plus the three size notices, so no other code went out.
    EXPECT_EQ(sink.Codes().size(), 4u);
}

// OK hides the dialog, confirms and writes the file; a fresh TPrefs reading it back, with 0
// meaning success, sees the new size.
TEST_F(PrefsEdits, OKSavesKeepsTheValuesAndSaysSo)
{
    Open();
    SetText("TxtCtrlRunWinFontSize", "20");
    Click("ButtonOK");
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(sink.Count(kPrefsConfirmed), 1);
    const auto file = SettingsFile(kSettingsFolder, kPrefsFile);
    ASSERT_TRUE(std::filesystem::exists(file));
    TPrefs saved;
    ASSERT_EQ(saved.LoadFromFile(), 0);
    EXPECT_EQ(saved.RunFontSize.load(), 20.0f);

    // Appear shows the dialog again after OK; a later Cancel then goes back to the values OK kept.
    window->Appear();
    SetText("TxtCtrlRunWinFontSize", "30");
    Click("ButtonCancel");
    EXPECT_EQ(gPrefs.RunFontSize.load(), 20.0f) << "Cancel goes back to what OK kept";
}

// A family that is not installed here shows as the fallback; OK without a change
// writes nothing, so the file stays as it was, and only a change is written.
TEST_F(PrefsEdits, OKWithoutAChangeWritesNothing)
{
    const auto file = SettingsFile(kSettingsFolder, kPrefsFile);
    // This family is not in the fixture's list, so the dialog shows a fallback in its place.
    gPrefs.SetRunFontFamily("Gone Gothic");
    Open();
    Click("ButtonOK");
    EXPECT_EQ(sink.Count(kPrefsConfirmed), 1);
    // OK is still confirmed, yet with nothing changed no file is written, and the shown fallback
    // never replaces the stored family.
    EXPECT_FALSE(std::filesystem::exists(file)) << "OK without a change wrote the preferences";
    EXPECT_EQ(gPrefs.RunFontFamily(), "Gone Gothic");

    window->Appear();
    // A real change makes OK write the file, and the stored family is carried into it unchanged.
    SetText("TxtCtrlSsgVolume", "120");
    Click("ButtonOK");
    TPrefs saved;
    ASSERT_EQ(saved.LoadFromFile(), 0);
    EXPECT_EQ(saved.SoundVolume.load(), 120);
    EXPECT_EQ(saved.RunFontFamily(), "Gone Gothic") << "the stored family stays as it was";
}

// Defaults resets gPrefs and the controls but keeps the dialog open and saves nothing; a following
// Cancel restores the values from before Open.
TEST_F(PrefsEdits, DefaultsResetEverythingAndCancelStillBringsBackTheConfirmedValues)
{
    gPrefs.SetMidiOutputs({"Synth A"});
    gPrefs.WordWrap = true;
    gPrefs.SoundVolume = 150;
    gPrefs.SetPrinterFolder("/srv/printed");
    Open();
    Click("ButtonDefault");
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(gPrefs.MidiOutputs().empty());
    EXPECT_FALSE(gPrefs.WordWrap.load());
    EXPECT_EQ(Find<QLineEdit>("TxtCtrlSsgVolume")->text(), "80");
    EXPECT_FALSE(MidiItem("Synth A")->isChecked());
    const std::vector<Message> sent = sink.Messages();
    auto midi = std::find_if(sent.begin(), sent.end(), [](const Message& m) { return m.what == kPrefMidiOutChanged; });
    ASSERT_NE(midi, sent.end());
    // The MIDI notice sent for Defaults carries no fields, unlike the menu's notice, which names
    // an endpoint.
    EXPECT_TRUE(midi->FieldNames().empty()) << "a difference notice has no fields";
    EXPECT_EQ(sink.Count(kPrefsWordWrapChanged), 1);
    EXPECT_EQ(gPrefs.PrinterFolder(), "");
    EXPECT_EQ(Find<QLineEdit>("TxtCtrlPrinterFolder")->text().toStdString(), default_printer_folder());
    EXPECT_EQ(sink.Count(kPrefsPrinterFolderChanged), 1);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(kSettingsFolder, kPrefsFile)));

    Click("ButtonCancel");
    EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth A"});
    EXPECT_TRUE(gPrefs.WordWrap.load());
    EXPECT_EQ(gPrefs.SoundVolume.load(), 150);
    EXPECT_EQ(gPrefs.PrinterFolder(), "/srv/printed");
    // Cancel's difference sends a second printer-folder notice.
    EXPECT_EQ(sink.Count(kPrefsPrinterFolderChanged), 2);
}

}  // namespace

namespace {

TEST_F(PrefsEdits, ACorruptFileGivesTheDefaultsAndOKWritesAWholeNewOne)
{
    const auto file = SettingsFile(kSettingsFolder, kPrefsFile);
    std::filesystem::create_directories(file.parent_path());
    // The file exists but does not parse, so loading it must fail.
    std::ofstream(file, std::ios::binary) << "not a preferences file";
    gPrefs.SoundVolume = 150;
    EXPECT_NE(gPrefs.LoadFromFile(), 0);
    // This reset puts gPrefs back to TPrefs defaults after the failed load, so the dialog below
    // opens on those.
    gPrefs = TPrefs();  // what the application starts with when the file cannot be read
    Open();
    EXPECT_EQ(Find<QLineEdit>("TxtCtrlSsgVolume")->text(), "80");
    SetText("TxtCtrlSsgVolume", "120");
    // OK writes a complete new file that a fresh TPrefs loads without error.
    Click("ButtonOK");
    TPrefs saved;
    ASSERT_EQ(saved.LoadFromFile(), 0);
    EXPECT_EQ(saved.SoundVolume.load(), 120);
}

}  // namespace
