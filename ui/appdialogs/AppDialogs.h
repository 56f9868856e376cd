#pragma once
// The application's commands that open dialogs and pages: Go to Line, Run with Line
// Number, Renumber, Help and the user guide, About, the author's web page, the shared preferences window
// and Register MIME, and the program-list document type at start-up. Each dialog is
// made on its first use below the main window and kept, hidden between uses. All of
// it runs on the GUI thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/Messenger.h"
#include "platform/qt/AlertService.h"
#include "ui/appdialogs/LineInputDialogs.h"
#include "ui/appdialogs/RenumWindow.h"
#include "ui/sharedprefs/IAPWindow.h"
#include "ui/widgets/TAVRENAbout.h"
#include "ui/widgets/TextViewerWindow.h"

struct TBasicListApp;

// What the commands need of the application.
struct TAppDialogsHost {
    std::function<platform::Rect()> MainFrame;          // the main window's frame now
    std::function<platform::Messenger()> EditorView;    // the target of the dialogs' requests
    std::function<void(const std::string&)> SetStatus;  // the main window's status bar
    // Where the list's line numbers (five digits and a blank) end on the screen.
    std::function<float()> NumbersRight;
};

// Shows an alert and returns the chosen button (show_alert2 unless a test puts
// another in its place).
using TAlertShower =
    std::function<int32_t(const std::string& title, const std::string& text, const std::string& button0,
                          const std::string& button1, int32_t escapeIndex, platform::AlertType type)>;

class TAppDialogs {
public:
    // Makes gIAPs open the shared-preferences window here, kept by this object, when
    // no other application's window answers.
    TAppDialogs(std::string appName, TAppDialogsHost host);
    ~TAppDialogs();

    TAppDialogs(const TAppDialogs&) = delete;
    TAppDialogs& operator=(const TAppDialogs&) = delete;

    void MItemGoToLineClicked();  // 'gtln'
    void MItemRunLineClicked();   // 'runl'
    void MItemRenumberClicked();  // 'rnmb'
    // The read-me and the user guide, shown in the application's own text window.
    void MItemHelpClicked();               // '_hlp'
    void MItemUserGuideClicked();          // '_ugd'
    void MItemTAVRENCommonPrefsClicked();  // '_Ssp'
    void MItemRegisterMimeClicked();       // 'rmim'
    void AboutRequested();                 // the About item
    // At start-up: the document type's missing files, unless the exit states were
    // written by this very version (`savedVersion`, empty when there were none).
    void InstallBasicListMime(const std::string& savedVersion);

    // A shared-preference notice, already applied to gIAPs: a new accelerator format
    // relabels the input dialogs; the Renumber dialog gets the notice too.
    void IAPChanged(const platform::Message& notice);
    // Relabels the input dialogs (the other dialogs relabel themselves).
    void LanguageChanged();
    // Hides and closes the About box at the application's end.
    void CloseAbout();

    TSimpleInputWindow* GoToLineWin() const { return mGoToLineWin.get(); }
    TSimpleInputWindow* RunLineWin() const { return mRunLineWin.get(); }
    TRenumWindow* RenumWin() const { return mRenumWin.get(); }
    TTAVRENAboutWindow* AboutWin() const { return mAboutWin.get(); }
    TTextViewerWindow* HelpWin() const { return mHelpWin.get(); }

    // For tests and for the application's own settings.
    void SetAlertShower(TAlertShower shower) { mShowAlert = std::move(shower); }
    void SetExecutable(std::string folder, std::string name);
    void SetMimeDatabaseCommand(std::string command) { mMimeDatabaseCommand = std::move(command); }
    void SetDesktopQueryCommand(std::string command) { mDesktopQueryCommand = std::move(command); }

private:
    void ShowLineInput(std::unique_ptr<TSimpleInputWindow>& dialog, TLineInputKind kind);
    void ShowErrorAlert(const std::string& text);
    void ShowAlert(const std::string& text, platform::AlertType type);
    // Shows the file `name` beside the executable, titled with `titleKey`; an alert
    // naming its whole path when it cannot be read.
    void ShowHelpFile(const std::string& name, const char* titleKey);
    std::string AlertTitle() const;
    // After Register MIME wrote `entry` into the list at `path` and the desktop still
    // names `other` (empty: none): the reason the desktop's checks give. `app` is the
    // application whose entry it is.
    void ShowWhyListsOpenElsewhere(const std::string& entry, const std::string& path, const std::string& other,
                                   const std::string& configHome, const TBasicListApp& app);
    // The catalogue text of `key` with each placeholder replaced by its value.
    std::string FillRegisterText(const char* key, const std::vector<std::pair<const char*, std::string>>& values) const;

    std::string mAppName;
    TAppDialogsHost mHost;
    TAlertShower mShowAlert;
    std::string mExeFolder;
    std::string mExeName;
    std::string mMimeDatabaseCommand = "update-mime-database";
    std::string mDesktopQueryCommand = "gio";
    std::unique_ptr<TSimpleInputWindow> mGoToLineWin;
    std::unique_ptr<TSimpleInputWindow> mRunLineWin;
    std::unique_ptr<TRenumWindow> mRenumWin;
    std::unique_ptr<TTAVRENAboutWindow> mAboutWin;
    std::unique_ptr<TIAPWindow> mIAPWin;
    std::unique_ptr<TTextViewerWindow> mHelpWin;
};
