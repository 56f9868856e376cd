// The run window's MIDI: the player plays through the connected consumers, the
// connections follow "CoMO" at start, roster notices and 'pmoc' relayed by the window,
// 'ummr' and 'rmmc' reach the application, and PEEK sees whether anything listens.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Common.h"
#include "machine/music/MidiRecorder.h"
#include "platform/Looper.h"
#include "tests/TempFolder.h"
#include "tests/foundation/SettingsTestSupport.h"
#include "tests/ui/runwindow/FakeRunMidiPorts.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/runwindow/MusicRecordMenu.h"
#include "ui/runwindow/RunWindow.h"

using namespace run_window_testing;
using platform::FakeMidiRoster;
using platform::midi_endpoint_id;

namespace {

namespace fs = std::filesystem;

// Distinct endpoint ids: two consumers the roster lists at set-up, and a producer that is not
// ours, whose connections the view must ignore.
constexpr int32_t kSynthA = midi_endpoint_id(130, 0);
constexpr int32_t kSynthB = midi_endpoint_id(131, 0);
constexpr int32_t kOtherProducer = midi_endpoint_id(129, 0);

// Stands for the application: keeps what the run view sends it.
class AppRecorder : public platform::Looper {
public:
    // Run starts the looper's message loop so messages the window sends the application are
    // handled as they arrive, and Quit stops it before the recorded list goes away.
    AppRecorder() : platform::Looper("app recorder") { Run(); }
    ~AppRecorder() override { Quit(); }
    // Keeps a copy of every message under the lock, because the loop fills the list while the test
    // reads it through Received.
    void MessageReceived(platform::Message* message) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        mReceived.push_back(*message);
    }
    // Returns a copy taken under the lock, so callers can walk it without holding the mutex while
    // more messages come in.
    std::vector<platform::Message> Received() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mReceived;
    }

private:
    mutable std::mutex mLock;
    std::vector<platform::Message> mReceived;
};

class RunMidi : public SettingsDirFixture {
protected:
    void SetUp() override
    {
        SettingsDirFixture::SetUp();
        // The outputs list lives in the global preferences and Open overwrites it, so it is saved
        // here and put back in TearDown.
        savedOutputs = gPrefs.MidiOutputs();
        roster.AddConsumer(kSynthA, "Synth A");
        roster.AddConsumer(kSynthB, "Synth B");
        // Drops the notices from adding the two consumers, so the first Deliver carries only what
        // happened once the window was opened.
        roster.TakeNotices();
    }
    void TearDown() override
    {
        // Stops any program still running before the window, and the view that owns the session,
        // is destroyed.
        if (window) window->RunView()->Session().KillBasic();
        window.reset();
        gPrefs.SetMidiOutputs(savedOutputs);
        SettingsDirFixture::TearDown();
    }
    void Open(const std::vector<std::string>& outputs)
    {
        gPrefs.SetMidiOutputs(outputs);
        // The window plays through the test's roster and recorder, so connections and played
        // events can be checked directly.
        window = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300}, &alerts,
                                              fake_run_midi_ports(roster, recorder));
        // Messages meant for the application go to the recorder, where AppGot looks for them.
        window->SetApplicationTarget(platform::Messenger(app.get()));
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Notices raised while the window connected its consumers at start reach the view only
        // through Deliver.
        Deliver();
    }
    // Hands the roster's notices to the view as its messages, as the roster would.
    void Deliver()
    {
        // Each notice is posted to the view; several short passes of the event loop then let the
        // posted messages and what they post in turn be handled.
        for (const platform::Message& notice : roster.TakeNotices()) window->PostMessage(notice, window->RunView());
        for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    bool AppGot(uint32_t what, int32_t id = -1) const
    {
        for (const platform::Message& message : app->Received()) {
            int32_t got = -1;
            // With id below zero any message of that kind matches; otherwise its "be:id" must be
            // present and equal to id.
            if (message.what == what && (id < 0 || (message.FindInt32("be:id", &got) == platform::kOk && got == id)))
                return true;
        }
        return false;
    }

    std::vector<std::string> savedOutputs;
    FakeMidiRoster roster;
    TMidiRecorder recorder;
    TRecordingAlertSink alerts;
    std::unique_ptr<AppRecorder> app = std::make_unique<AppRecorder>();
    std::unique_ptr<TRunWindow> window;
};

TEST_F(RunMidi, StartConnectsTheListedConsumerAndTheMusicReachesIt)
{
    // Only the consumer named in the list is connected; Synth A stays free.
    Open({"Synth B"});
    EXPECT_TRUE(roster.IsConnected(kSynthB));
    EXPECT_FALSE(roster.IsConnected(kSynthA));
    // With a consumer connected the PEEK prints 8; the empty-list test below sees 0.
    ASSERT_TRUE(start_run(*window->RunView(), "10 PRINT PEEK(&HA3FEE)\n20 PLAY \"T240L16CDE\"\n"));
    ASSERT_TRUE(wait_until([&] { return window->RunView()->RunEnded(); }));
    EXPECT_TRUE(screen_shows(*window->RunView(), " 8")) << screen_of(*window->RunView());
    // The recorder must first reach six events; of these, the three notes C, D and E must give
    // exactly three note ons.
    ASSERT_TRUE(recorder.WaitForCount(6, std::chrono::seconds(20)));
    int noteOns = 0;
    for (const TMidiEvent& event : recorder.Events()) noteOns += event.kind == TMidiEvent::Kind::NoteOn;
    EXPECT_EQ(noteOns, 3);
}

TEST_F(RunMidi, PeekSeesNoOutputWhenNothingIsConnected)
{
    Open({});
    EXPECT_FALSE(roster.IsConnected(kSynthA));
    ASSERT_TRUE(start_run(*window->RunView(), "10 PRINT PEEK(&HA3FEE);\"END\"\n"));
    ASSERT_TRUE(wait_until([&] { return screen_shows(*window->RunView(), " 0 END"); }))
        << screen_of(*window->RunView());
}

TEST_F(RunMidi, AConnectionMadeElsewhereEntersTheListAndTheApplicationHearsOfIt)
{
    Open({});
    // A connection from our producer made outside the window: the view adds the consumer's name to
    // the list, saves the preferences and tells the application with the consumer's id.
    roster.ConnectFrom(FakeMidiRoster::kOurProducer, kSynthA);
    Deliver();
    EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth A"});
    ASSERT_TRUE(wait_until([&] { return AppGot(kUpdateMenuMidiOutRqtd, kSynthA); }));
    // A fresh preferences object read from the file shows the list was written to disk, not only
    // changed in gPrefs.
    TPrefs saved;
    ASSERT_EQ(saved.LoadFromFile(), 0);
    EXPECT_EQ(saved.MidiOutputs(), std::vector<std::string>{"Synth A"});

    // Another producer's connections are none of ours.
    roster.ConnectFrom(kOtherProducer, kSynthB);
    Deliver();
    EXPECT_EQ(gPrefs.MidiOutputs(), std::vector<std::string>{"Synth A"});
}

TEST_F(RunMidi, ALaterSynthesizerNamedInTheListIsConnectedWhenItRegisters)
{
    // No consumer called "Late Synth" exists at start, so nothing is connected until the roster's
    // registration notice is delivered.
    Open({"Late Synth"});
    const int32_t late = midi_endpoint_id(140, 0);
    roster.AddConsumer(late, "Late Synth");
    Deliver();
    EXPECT_TRUE(roster.IsConnected(late));
    ASSERT_TRUE(wait_until([&] { return AppGot(kRecreateMenuMidiOutRqtd); }));
}

TEST_F(RunMidi, PmocRelayedByTheWindowReconnectsAndSilencesTheRemovedConsumer)
{
    Open({"Synth A"});
    ASSERT_TRUE(roster.IsConnected(kSynthA));
    // Drops the controls sent while opening, so only those caused by the change are counted.
    roster.TakeSent();
    // The list now names Synth B; the message names Synth A as the consumer the change concerns,
    // with "MODis" set.
    gPrefs.SetMidiOutputs({"Synth B"});
    platform::Message changed(kPrefMidiOutChanged);
    changed.AddInt32("be:id", kSynthA);
    changed.AddBool("MODis", true);
    window->PostMessage(changed);
    ASSERT_TRUE(wait_until([&] { return roster.IsConnected(kSynthB); }));
    EXPECT_FALSE(roster.IsConnected(kSynthA));
    const std::vector<FakeMidiRoster::SentControl> sent = roster.TakeSent();
    // Every control sent after the change goes to the consumer that was taken out of the list,
    // none to Synth B.
    ASSERT_EQ(sent.size(), 48u);
    for (const FakeMidiRoster::SentControl& control : sent) EXPECT_EQ(control.consumer, kSynthA);
}

}  // namespace

namespace {

// The note ons of a format-0 file's track, walked event by event.
int note_ons_in(const std::string& file)
{
    // A standard MIDI file starts with a 14-byte "MThd" chunk; "MTrk" follows at 14, its 4-byte
    // length at 18, and events begin at 22. Anything shorter or different gives -1.
    if (file.size() < 22 || file.compare(0, 4, "MThd") != 0 || file.compare(14, 4, "MTrk") != 0) return -1;
    int count = 0;
    size_t at = 22;
    // Past the end byte() gives 0 without moving on, so a cut-off file ends the walk instead of
    // reading beyond it.
    const auto byte = [&] { return at < file.size() ? static_cast<uint8_t>(file[at++]) : uint8_t{0}; };
    const auto vlq = [&] {
        uint32_t value = 0;
        // Seven bits per byte, high bit set while more bytes follow: 0x81 0x00 gives (1 << 7) | 0
        // = 128.
        for (uint8_t b = 0x80; b & 0x80;) value = (value << 7) | ((b = byte()) & 0x7F);
        return value;
    };
    while (at < file.size()) {
        // Every event starts with its delta time, which is skipped.
        vlq();
        const uint8_t status = byte();
        // Meta event: a type byte, then a length and that many data bytes.
        if (status == 0xFF) {
            byte();
            at += vlq();
        } else if (status == 0xF0) {
            at += vlq();
        } else {
            // Channel messages: program change (0xC0) and channel pressure (0xD0) carry one data
            // byte, the others two; only note ons (0x90) are counted.
            const uint8_t kind = status & 0xF0;
            count += kind == 0x90;
            at += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        }
    }
    return count;
}

}  // namespace

TEST_F(RunMidi, TheMusicMenuRecordsTheNextRunToAMidiFileUntilItEnds)
{
    Open({"Synth A"});
    TMusicRecordMenu& music = window->MusicMenu();
    ASSERT_TRUE(music.RecordItem() && music.StopItem());
    // Before any recording only Record is enabled.
    EXPECT_TRUE(music.RecordItem()->isEnabled());
    EXPECT_FALSE(music.StopItem()->isEnabled());

    // The panel names the file; ".mid" is added.
    const TTempFolder folder("kivo-music-menu");
    music.RecordItem()->trigger();
    ASSERT_TRUE(wait_until([&] { return music.Panel() && music.Panel()->isVisible(); }));
    // The panel is pointed at the temporary folder and given the bare name "song"; Return accepts
    // it, and the recording starts then.
    music.Panel()->setDirectory(QString::fromStdString(folder.Path().string()));
    auto* name = music.Panel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("song"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return music.Recording(); }));
    EXPECT_FALSE(music.RecordItem()->isEnabled());
    EXPECT_TRUE(music.StopItem()->isEnabled());

    // The end of the run ends the recording and writes the file.
    const fs::path song = folder.Path() / "song.mid";
    // Two voices: C, D and E in the first and one C in the second, so the file must hold four note
    // ons.
    ASSERT_TRUE(start_run(*window->RunView(), "10 PLAY \"T240 @3 L16 CDE\",\"O3 C8\"\n"));
    // The recording ends by itself when the run ends; the file is read only after that.
    ASSERT_TRUE(wait_until([&] { return !music.Recording(); }));
    EXPECT_TRUE(music.RecordItem()->isEnabled());
    std::ifstream in(song, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(note_ons_in(file), 4);

    // Stopped by hand before anything plays: a file without notes.
    music.Start((folder.Path() / "quiet.mid").string());
    music.StopItem()->trigger();
    std::ifstream quiet(folder.Path() / "quiet.mid", std::ios::binary);
    EXPECT_EQ(note_ons_in(std::string((std::istreambuf_iterator<char>(quiet)), std::istreambuf_iterator<char>())), 0);
    EXPECT_EQ(alerts.Count(), 0u);

    // A file that cannot be written is told, and nothing is left recording.
    music.Start((folder.Path() / "no-such-folder" / "song.mid").string());
    music.Stop();
    EXPECT_FALSE(music.Recording());
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_NE(alerts.Last().find("no-such-folder/song.mid"), std::string::npos) << alerts.Last();
}

// The panel opens in drive 1's folder (the list's), then where the last recording went.
TEST_F(RunMidi, TheRecordPanelOpensInTheListsFolderThenInTheLastOne)
{
    Open({"Synth A"});
    TMusicRecordMenu& music = window->MusicMenu();
    const TTempFolder list("kivo-music-list");
    const TTempFolder other("kivo-music-other");
    // Opens the panel, reads its folder and cancels it. Paths are compared after weakly_canonical
    // so symbolic links in temporary or home paths don't make equal folders differ.
    const auto opened_in = [&] {
        music.RecordItem()->trigger();
        EXPECT_TRUE(wait_until([&] { return music.Panel() && music.Panel()->isVisible(); }));
        const std::string folder = music.Panel()->directory().absolutePath().toStdString();
        music.Panel()->reject();
        return fs::weakly_canonical(folder);
    };
    // With no drive folder set, the panel opens in the home folder.
    EXPECT_EQ(opened_in(), fs::weakly_canonical(QDir::homePath().toStdString())) << "no drive folder";
    // Drive index 0 is drive 1 of the comment above; once it has a folder, the panel opens there.
    ASSERT_TRUE(window->RunView()->Session().SetDriveFolder(0, list.Path().string()));
    EXPECT_EQ(opened_in(), fs::weakly_canonical(list.Path()));
    // A recording saved into another folder makes that folder the panel's next starting point,
    // ahead of the drive's.
    music.RecordItem()->trigger();
    ASSERT_TRUE(wait_until([&] { return music.Panel()->isVisible(); }));
    music.Panel()->setDirectory(QString::fromStdString(other.Path().string()));
    auto* name = music.Panel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("song"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return music.Recording(); }));
    music.Stop();
    EXPECT_EQ(opened_in(), fs::weakly_canonical(other.Path()));
}
