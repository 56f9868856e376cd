#pragma once
// The run window's Music menu: "Record to MIDI File..." asks for a file in a save panel
// (in the folder last recorded to, else drive 1's folder, which follows the list) and
// records what the program plays from the next note on; "Stop Recording" ends the
// recording, as does the end of the run it recorded. The file is written when the
// recording ends (temporary file, flush, rename), so a failed write leaves the old file
// whole; the failure is told through the run view's alerts.
//
// The end of the run is seen by a look every few tenths of a second on the GUI thread,
// which never waits for the machine.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>

class QAction;
class QFileDialog;
class QMenuBar;
class QWidget;
class TRunView;

class TMusicRecordMenu : public QObject {
public:
    TMusicRecordMenu(QWidget* window, TRunView& view);
    // Ends a recording still going, writing its file.
    ~TMusicRecordMenu() override;

    // Adds the menu to `bar`, with labels in `format` (again after the bar was rebuilt).
    void AddTo(QMenuBar* bar, const std::string& format);

    // The menu's two items; the panel once the first Record made it.
    QAction* RecordItem() const { return mRecord; }
    QAction* StopItem() const { return mStop; }
    QFileDialog* Panel() const { return mPanel; }
    bool Recording() const { return !mPath.empty(); }

    // Shows the save panel; the file chosen there starts the recording.
    void RecordClicked();
    // Starts recording into `path` (the panel's answer).
    void Start(const std::string& path);
    // Ends the recording and writes its file.
    void Stop();

private:
    // The timer's look: a recording ends with the run it recorded.
    void Look();
    void UpdateItems();

    QWidget* mWindow;
    TRunView& mView;
    QPointer<QAction> mRecord;
    QPointer<QAction> mStop;
    QFileDialog* mPanel = nullptr;
    QTimer mLook;
    std::string mPath;          // the file being recorded to; empty when not recording
    std::string mChosenFolder;  // the folder of the last file chosen
    bool mSawRun = false;       // a run went on while recording
};
