/*
 * Runs the Music menu's record and stop cycle. RecordClicked builds one save panel on first use
 * and points it at a folder; the file chosen there goes to Start, which arms the session's
 * recorder and the look timer. Look checks the run view every 250 ms. Stop is called from the
 * menu, from Look or from the destructor; it clears the path, takes the session's finished file
 * and writes it, showing an alert when the write fails. UpdateItems keeps both items' enabled
 * state and Stop's label in step with whether a path is set.
 */
#include "ui/runwindow/MusicRecordMenu.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "foundation/AlertSink.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"
#include "session/RunSession.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/FilePanels.h"
#include "ui/runwindow/RunView.h"

namespace {

const platform::CatalogueText kMusicTexts[] = {
    {"@Err_Cannot_Save_Music %FullPathName%@",
     "The music cannot be saved to %FullPathName%. The file there is unchanged."},
};

constexpr int kLookMillis = 250;

// The catalogue texts are added once, on the first call, through the initialisation of a
// function-local static; later calls only look up the key.
std::string text_of(const char* key)
{
    static const bool registered = (platform::add_catalogue_texts(kMusicTexts), true);
    (void)registered;
    return platform::get_string(key);
}

}  // namespace

TMusicRecordMenu::TMusicRecordMenu(QWidget* window, TRunView& view) : mWindow(window), mView(view)
{
    mLook.setInterval(kLookMillis);
    QObject::connect(&mLook, &QTimer::timeout, this, [this] { Look(); });
}

TMusicRecordMenu::~TMusicRecordMenu()
{
    if (Recording()) Stop();
}

void TMusicRecordMenu::AddTo(QMenuBar* bar, const std::string& format)
{
    QMenu* menu = bar->addMenu(QString::fromStdString(menu_label_with_mnemonic(format, "M", text_of("Music"))));
    mRecord = menu->addAction(
        QString::fromStdString(menu_label_with_mnemonic(format, "R", text_of("Record to MIDI File") + "...")));
    mStop = menu->addAction(QString::fromStdString(menu_label_with_mnemonic(format, "S", text_of("Stop Recording"))));
    QObject::connect(mRecord, &QAction::triggered, this, [this] { RecordClicked(); });
    QObject::connect(mStop, &QAction::triggered, this, [this] { Stop(); });
    UpdateItems();
}

void TMusicRecordMenu::RecordClicked()
{
    if (mPanel == nullptr) {
        // Made on the first Record only and reused afterwards, so its fileSelected connection and
        // key handling are set up once.
        mPanel = new QFileDialog(mWindow);
        mPanel->setObjectName(QStringLiteral("MusicPanel"));
        mPanel->setOption(QFileDialog::DontUseNativeDialog);
        mPanel->setAcceptMode(QFileDialog::AcceptSave);
        mPanel->setFileMode(QFileDialog::AnyFile);
        mPanel->setNameFilter(QStringLiteral("MIDI (*.mid)"));
        mPanel->setDefaultSuffix(QStringLiteral("mid"));
        QObject::connect(mPanel, &QFileDialog::fileSelected, this, [this](const QString& file) {
            // The chosen file's folder is remembered for the next Record before the recording
            // starts.
            mChosenFolder = QFileInfo(file).absolutePath().toStdString();
            Start(file.toStdString());
        });
        give_keys_back_when_panel_closes(mPanel);
    }
    // The folder last recorded to, else drive 1's, the list's folder, where the
    // program's own files are; the home folder without either.
    QString folder = QString::fromStdString(mChosenFolder);
    // Each fallback is taken when the folder so far is empty or is not an existing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QString::fromStdString(mView.Session().DriveFolder(0));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    mPanel->setDirectory(folder);
    mPanel->setWindowTitle(QString::fromStdString(std::string("Kivo-BASIC: ") + text_of("Record to MIDI File")));
    show_file_panel(mPanel);
}

void TMusicRecordMenu::Start(const std::string& path)
{
    // An empty path starts nothing, so Recording() stays false and the items do not change.
    if (path.empty()) return;
    mPath = path;
    // Cleared so that Look counts only a run seen after this start.
    mSawRun = false;
    mView.Session().StartMusicRecording();
    mLook.start();
    UpdateItems();
}

void TMusicRecordMenu::Stop()
{
    if (!Recording()) return;
    mLook.stop();
    // The path is copied and cleared before the write. Recording() is therefore already false when
    // the items are updated and when an alert shows, and a second Stop returns at once.
    const std::string path = mPath;
    mPath.clear();
    UpdateItems();
    const std::string file = mView.Session().FinishMusicRecording();
    // The alert names the path that could not be written, put in place of %FullPathName%.
    if (platform::write_file_atomically(path, file) != platform::kOk)
        mView.Alerts().ShowAlert(
            platform::replace_placeholder(text_of("@Err_Cannot_Save_Music %FullPathName%@"), "%FullPathName%", path));
}

void TMusicRecordMenu::Look()
{
    // While a run goes on, that is noted and the recording continues. Once the run has ended, Stop
    // is called only if a run was seen since Start or the session reports that the recording has
    // begun; otherwise the recording stays armed.
    if (!mView.RunEnded()) {
        mSawRun = true;
        return;
    }
    // Armed between runs, the recording waits for the next run to end.
    if (mSawRun || mView.Session().MusicRecordingBegun()) Stop();
}

void TMusicRecordMenu::UpdateItems()
{
    if (mRecord) mRecord->setEnabled(!Recording());
    if (mStop) {
        mStop->setEnabled(Recording());
        // The file being recorded to, by name.
        std::string label = text_of("Stop Recording");
        // Example: while recording to a path ending in song.mid, the label reads "Stop Recording
        // (song.mid)".
        if (Recording()) label += " (" + QFileInfo(QString::fromStdString(mPath)).fileName().toStdString() + ")";
        // The label is rebuilt in the current accelerator format because its text changes with
        // each start and stop.
        mStop->setText(QString::fromStdString(menu_label_with_mnemonic(current_accelerator_format(), "S", label)));
    }
}
