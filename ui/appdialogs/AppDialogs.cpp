/*
 * Opens and keeps the application's dialogs and carries out the Register MIME command. Menu
 * commands arrive as MItem calls. Each dialog is made on first use from the host's main-window
 * frame, held in a unique_ptr and shown again on later calls, and where it is placed again, that
 * happens only while it is hidden. Alerts go through mShowAlert, titled by AlertTitle, so a test
 * can answer them. Register MIME installs the document type, then asks the desktop which
 * application it now picks; when that is not this one, ShowWhyListsOpenElsewhere turns the
 * desktop's own checks into one alert naming the reason.
 */
#include "ui/appdialogs/AppDialogs.h"

#include <cstdlib>

#include "foundation/AppVersion.h"
#include "foundation/Common.h"
#include "platform/Locale.h"
#include "ui/appdialogs/DialogPlacement.h"
#include "ui/appdialogs/DocumentTypeCommand.h"
#include "ui/appdialogs/HelpCommand.h"
#include "ui/appdialogs/logic/BasicListType.h"
#include "ui/appdialogs/logic/DesktopEntryCheck.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/Alert.h"

namespace {

// Catalogue keys with their English texts; each %Name% in them is filled in by replace_placeholder
// or FillRegisterText before the text is shown.
const platform::CatalogueText kAppDialogTexts[] = {
    {"@Err_Cannot_Show_Help %FileName%@", "The help file %FileName% cannot be shown."},
    // The rule after the question is the README's and the user guide's, word for word.
    {"@Ask_Register_Mime %AppName%@",
     "Make %AppName% the application that opens N88-BASIC lists? The desktop takes a text named *.bas or *.n88 "
     "(in capitals or not) and a binary-saved list of any name for an N88-BASIC list, and no other text, whatever "
     "its words: open a list of another name with File > Open."},
    {"@Err_Cannot_Register_Mime %Path%@", "The document type cannot be written to %Path%. Nothing was changed."},
    {"@Err_Mime_Database_Not_Updated@",
     "The document type was written, but the desktop's type database could not be rebuilt "
     "(update-mime-database)."},
    {"@Info_Mime_Registered %AppName% %Path%@",
     "%AppName% now opens N88-BASIC lists. The choice is written in %Path%."},
    {"@Err_Mime_Entry_Not_Found %Entry% %Path% %Folders%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop does not find that "
     "menu entry: it looks in the applications folder of %Folders% (XDG_DATA_HOME, XDG_DATA_DIRS)."},
    {"@Err_Mime_Entry_Off_Data_Dirs %Entry% %Path% %Folders% %Share% %DataDirs% %EnvironmentFile%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop does not find that "
     "menu entry: it is in %Share%/applications, and the desktop looks only in the applications folder of "
     "%Folders%. Add %Share% to XDG_DATA_DIRS in your session's environment, for example with the line "
     "XDG_DATA_DIRS=%Share%:%DataDirs% in %EnvironmentFile%, then log in again."},
    {"@Err_Mime_Program_Not_Found %Entry% %Path% %EntryPath% %Program%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop skips that menu "
     "entry (%EntryPath%): the program it starts, %Program%, is not on the PATH. Add its folder to the PATH "
     "of your session, or install Kivo-BASIC again."},
    {"@Err_Mime_Other_List %Entry% %Path% %Other% %List%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop still opens them "
     "with %Other%: %List%, which the desktop reads first, names it."},
    {"@Err_Mime_Other_Default %Entry% %Path% %Other%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop still opens them "
     "with %Other%."},
    {"@Err_Mime_No_Default %Entry% %Path%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop names no "
     "application for them."},
    {"@Err_Mime_Not_Asked %Entry% %Path%@",
     "%Entry% was written in %Path% as the application for N88-BASIC lists, but the desktop could not be "
     "asked whether it takes it (gio, from libglib2.0-bin, did not answer)."},
};

// The real alert: show_alert2 with an empty third button, so its shape matches TAlertShower and a
// test can put another function in its place.
int32_t show_real_alert(const std::string& title, const std::string& text, const std::string& button0,
                        const std::string& button1, int32_t escapeIndex, platform::AlertType type)
{
    return show_alert2(title, text, button0, button1, "", escapeIndex, type);
}

}  // namespace

TAppDialogs::TAppDialogs(std::string appName, TAppDialogsHost host)
    : mAppName(std::move(appName)), mHost(std::move(host)), mShowAlert(show_real_alert),
      mExeFolder(gAppPrivacy.ExePath()), mExeName(gAppPrivacy.ExeName())
{
    // A function-local static runs its initialiser once per process, so the texts are added to the
    // catalogue once however many TAppDialogs are made. The comma expression only gives the static
    // a value.
    static const bool registered = (platform::add_catalogue_texts(kAppDialogTexts), true);
    (void)registered;
    // gIAPs is given a maker that fills mIAPWin, which this object owns; the destructor takes the
    // maker back.
    install_iap_window_maker(&gIAPs, &mIAPWin);
}

TAppDialogs::~TAppDialogs()
{
    // Leaves gIAPs holding no maker that refers to this object's mIAPWin once the object is gone.
    gIAPs.SetWindowMaker(nullptr);
}

void TAppDialogs::SetExecutable(std::string folder, std::string name)
{
    mExeFolder = std::move(folder);
    mExeName = std::move(name);
}

std::string TAppDialogs::AlertTitle() const
{
    // The frame "* %AppName% *" is itself looked up in the catalogue, then the translated
    // application name is put into it.
    return platform::replace_placeholder(platform::get_string("* %AppName% *"), "%AppName%",
                                         platform::get_string(mAppName));
}

void TAppDialogs::ShowErrorAlert(const std::string& text)
{
    ShowAlert(text, platform::AlertType::Warning);
}

void TAppDialogs::ShowAlert(const std::string& text, platform::AlertType type)
{
    // The single button reads "Understand", with U merged in as the accelerator in the user's
    // current format. The second button is empty.
    const std::string button =
        merge_accelerator_key(current_accelerator_format(), "U", platform::get_string("Understand"));
    mShowAlert(AlertTitle(), text, button, "", -1, type);
}

void TAppDialogs::ShowLineInput(std::unique_ptr<TSimpleInputWindow>& dialog, TLineInputKind kind)
{
    // Made once per kind, below the main window as it stood at that moment, with the editor view
    // as its target.
    if (!dialog) {
        const platform::Rect mainFrame = mHost.MainFrame();
        dialog = make_line_input_dialog(kind, dialog_frame_below(mainFrame), mHost.EditorView());
    }
    // Over the main window wherever it went since, not where the dialog was last.
    if (dialog->IsHidden()) place_dialog(dialog.get(), mHost.MainFrame());
    dialog->Appear();
}

void TAppDialogs::MItemGoToLineClicked()
{
    ShowLineInput(mGoToLineWin, TLineInputKind::GoToLine);
}

void TAppDialogs::MItemRunLineClicked()
{
    ShowLineInput(mRunLineWin, TLineInputKind::RunLine);
}

void TAppDialogs::MItemRenumberClicked()
{
    // Made once, below the main window as it stood at that moment, with the editor view as the
    // target of its requests.
    if (!mRenumWin) {
        const platform::Rect mainFrame = mHost.MainFrame();
        mRenumWin = std::make_unique<TRenumWindow>(dialog_frame_below(mainFrame));
        mRenumWin->SetTarget(mHost.EditorView());
    }
    // The user renumbers what the line numbers show: the dialog leaves them in sight.
    if (mRenumWin->IsHidden())
        place_dialog_clear_of(mRenumWin.get(), mHost.MainFrame(), mHost.NumbersRight ? mHost.NumbersRight() : 0);
    mRenumWin->Appear();
}

void TAppDialogs::MItemHelpClicked()
{
    ShowHelpFile(help_file_name(), "Help");
}

void TAppDialogs::MItemUserGuideClicked()
{
    ShowHelpFile(kUserGuideFileName, "User Guide");
}

void TAppDialogs::ShowHelpFile(const std::string& name, const char* titleKey)
{
    // One viewer window serves both Help and the user guide.
    if (!mHelpWin) mHelpWin = std::make_unique<TTextViewerWindow>();
    // For example, with titleKey "Help" the title is the translated "Help", then " - ", then the
    // translated application name.
    const std::string title = platform::get_string(titleKey) + " - " + platform::get_string(mAppName);
    // The path is the executable's folder and the name joined as they stand, with no separator
    // added; only a false return leads to the alert.
    if (mHelpWin->ShowFile(mExeFolder + name, title)) return;
    // The whole path, so that the user can look for the file.
    ShowErrorAlert(platform::replace_placeholder(platform::get_string("@Err_Cannot_Show_Help %FileName%@"),
                                                 "%FileName%", mExeFolder + name));
}

void TAppDialogs::MItemTAVRENCommonPrefsClicked()
{
    // Unlike the dialogs kept here, this one is given a frame on every call, below where the main
    // window is now.
    gIAPs.ShowWindow(dialog_frame_below(mHost.MainFrame()));
}

void TAppDialogs::AboutRequested()
{
    if (!mAboutWin) {
        const platform::Rect mainFrame = mHost.MainFrame();
        mAboutWin = std::make_unique<TTAVRENAboutWindow>(dialog_frame_below(mainFrame));
        // The About box is placed only when it is made; later calls show it where it was left.
        place_dialog(mAboutWin.get(), mainFrame);
        mAboutWin->SetAppInfo(mAppName.c_str(), gAppVer);
        mAboutWin->SetTranslatorInfo("%LangNameInNative% translation by %TranslatorName%");
        mAboutWin->SetIAPRef(&gIAPs);
    }
    mAboutWin->Appear();
    // The status bar shows the name and the version, three spaces apart.
    mHost.SetStatus(mAppName + "   " + gAppVer);
}

void TAppDialogs::CloseAbout()
{
    // Nothing to close when About was never opened.
    if (mAboutWin) mAboutWin->QuitForApplication();
}

void TAppDialogs::MItemRegisterMimeClicked()
{
    const std::string appName = platform::get_string(mAppName);
    const std::string question =
        platform::replace_placeholder(platform::get_string("@Ask_Register_Mime %AppName%@"), "%AppName%", appName);
    // The buttons are Cancel (0) and OK (1), with escape on 0, so both escape and Cancel end here;
    // only OK goes on to write anything.
    if (mShowAlert(AlertTitle(), question, platform::get_string("Cancel"), platform::get_string("OK"), 0,
                   platform::AlertType::Info) != 1)
        return;

    TUserFolders folders;
    // Both user folders are needed: the data folder goes to the install, and the configuration
    // folder is read later for the applications list. When either is missing no file path is
    // known, so the alert names $HOME.
    if (user_data_directory(&folders.DataHome) != platform::kOk ||
        user_config_directory(&folders.ConfigHome) != platform::kOk) {
        ShowErrorAlert(platform::replace_placeholder(platform::get_string("@Err_Cannot_Register_Mime %Path%@"),
                                                     "%Path%", "$HOME"));
        return;
    }
    // The application is described from the executable's full path and the untranslated name key.
    const TBasicListApp app = basic_list_app(mExeFolder + mExeName, mAppName);
    const TTypeInstallResult result =
        install_basic_list_type(folders, TTypeInstall::Everything, app, mMimeDatabaseCommand);
    // A failed write is reported with the path that failed, and nothing after it runs.
    if (result.Status != platform::kOk) {
        ShowErrorAlert(platform::replace_placeholder(platform::get_string("@Err_Cannot_Register_Mime %Path%@"),
                                                     "%Path%", result.FailedPath));
        return;
    }
    // The files were written but the type database was not rebuilt, so the desktop is not asked.
    if (!result.DatabaseUpdated) {
        ShowErrorAlert(platform::get_string("@Err_Mime_Database_Not_Updated@"));
        return;
    }

    // What the desktop now answers, not what was written, is what the user gets; when
    // it is not this application, the checks the desktop makes say why.
    const std::string entry = desktop_entry_id(app);
    const std::string path = preferred_applications_path(folders);
    // Runs the desktop query command for the list type; Asked is false when it gave no answer.
    const TDesktopDefault answer = desktop_default_application(kBasicListType, mDesktopQueryCommand);
    if (!answer.Asked) {
        ShowErrorAlert(FillRegisterText("@Err_Mime_Not_Asked %Entry% %Path%@", {{"%Entry%", entry}, {"%Path%", path}}));
        return;
    }
    // Success is judged by the desktop's answer matching this application's entry id, not by the
    // write.
    if (answer.EntryId == entry) {
        ShowAlert(
            FillRegisterText("@Info_Mime_Registered %AppName% %Path%@", {{"%AppName%", appName}, {"%Path%", path}}),
            platform::AlertType::Info);
        return;
    }
    // Any other answer, an empty one included, is explained from the desktop's checks.
    ShowWhyListsOpenElsewhere(entry, path, answer.EntryId, folders.ConfigHome, app);
}

void TAppDialogs::ShowWhyListsOpenElsewhere(const std::string& entry, const std::string& path, const std::string& other,
                                            const std::string& configHome, const TBasicListApp& app)
{
    // The entry and the list's path go into every reason's text. with copies those two pairs and
    // adds one more, so each branch starts from the same base.
    const std::vector<std::pair<const char*, std::string>> written{{"%Entry%", entry}, {"%Path%", path}};
    const auto with = [&](const char* placeholder, const std::string& value) {
        std::vector<std::pair<const char*, std::string>> values = written;
        values.emplace_back(placeholder, value);
        return values;
    };
    // The reasons are tried in order: entry not found, then its program missing from the PATH,
    // then no default at all, then another application chosen. The first one that holds is the
    // only alert shown.
    const TEntryCheck check = check_desktop_entry(entry);
    if (check.Problem == TEntryProblem::NotFound) {
        std::string folders;
        // Folder names are joined with ", " and the first gets no leading separator; for example
        // /a and /b give "/a, /b".
        for (const std::string& folder : desktop_data_folders()) folders += (folders.empty() ? "" : ", ") + folder;
        // For an installed program whose entry is not found, the alert names its share folder and
        // says how to add it to the data folders.
        if (app.Installed) {
            // An installation in a prefix whose data folder the session does not name.
            const std::string share = installation_data_folder(app.Executable);
            const char* dataDirs = std::getenv("XDG_DATA_DIRS");
            std::vector<std::pair<const char*, std::string>> values = with("%Folders%", folders);
            values.emplace_back("%Share%", share);
            // An unset or empty XDG_DATA_DIRS stands for the XDG base-directory default, so the
            // suggested line keeps those folders after the installation's.
            values.emplace_back("%DataDirs%", dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
            // The session's environment is read from the configuration folder XDG_CONFIG_HOME names.
            values.emplace_back("%EnvironmentFile%", configHome + "/environment.d/kivo-basic.conf");
            ShowErrorAlert(FillRegisterText(
                "@Err_Mime_Entry_Off_Data_Dirs %Entry% %Path% %Folders% %Share% %DataDirs% %EnvironmentFile%@",
                values));
            return;
        }
        ShowErrorAlert(
            FillRegisterText("@Err_Mime_Entry_Not_Found %Entry% %Path% %Folders%@", with("%Folders%", folders)));
        return;
    }
    if (check.Problem == TEntryProblem::ProgramMissing) {
        std::vector<std::pair<const char*, std::string>> values = with("%EntryPath%", check.EntryPath);
        values.emplace_back("%Program%", check.Program);
        ShowErrorAlert(FillRegisterText("@Err_Mime_Program_Not_Found %Entry% %Path% %EntryPath% %Program%@", values));
        return;
    }
    // The desktop named no application at all, so there is no other one to name.
    if (other.empty()) {
        ShowErrorAlert(FillRegisterText("@Err_Mime_No_Default %Entry% %Path%@", written));
        return;
    }
    // Empty when no list file under the configuration folder names another default; the alert then
    // names the other application without saying where that choice is written.
    const std::string otherList = list_naming_another_default(configHome, kBasicListType, entry);
    std::vector<std::pair<const char*, std::string>> values = with("%Other%", other);
    if (otherList.empty()) {
        ShowErrorAlert(FillRegisterText("@Err_Mime_Other_Default %Entry% %Path% %Other%@", values));
    } else {
        values.emplace_back("%List%", otherList);
        ShowErrorAlert(FillRegisterText("@Err_Mime_Other_List %Entry% %Path% %Other% %List%@", values));
    }
}

std::string TAppDialogs::FillRegisterText(const char* key,
                                          const std::vector<std::pair<const char*, std::string>>& values) const
{
    std::string text = platform::get_string(key);
    // Each replacement works on the text left by the one before, in the order of values.
    for (const auto& [placeholder, value] : values) text = platform::replace_placeholder(text, placeholder, value);
    return text;
}

void TAppDialogs::InstallBasicListMime(const std::string& savedVersion)
{
    // Only a savedVersion equal to gAppVer skips the install.
    if (savedVersion == gAppVer) return;
    TUserFolders folders;
    // Only the data folder is needed here; without it the start-up goes on without a word.
    if (user_data_directory(&folders.DataHome) != platform::kOk) return;
    // At start-up a failure is not the user's concern: the command reports it.
    (void)install_basic_list_type(folders, TTypeInstall::OnlyMissing, basic_list_app(mExeFolder + mExeName, mAppName),
                                  mMimeDatabaseCommand);
}

void TAppDialogs::IAPChanged(const platform::Message& notice)
{
    std::string item;
    // Only a change of the accelerator-format item relabels the input dialogs, whose labels merge
    // accelerator letters.
    if (notice.FindString("IAP:SrcIAPItem", &item) == platform::kOk && item == "AccKeyFormat2") {
        if (mGoToLineWin) set_line_input_labels(mGoToLineWin.get(), TLineInputKind::GoToLine);
        if (mRunLineWin) set_line_input_labels(mRunLineWin.get(), TLineInputKind::RunLine);
    }
    // The Renumber dialog gets every notice, whatever item it names, sent through a Messenger.
    if (mRenumWin) platform::Messenger(mRenumWin.get()).SendMessage(notice);
}

void TAppDialogs::LanguageChanged()
{
    // Dialogs not made yet are skipped.
    if (mGoToLineWin) set_line_input_labels(mGoToLineWin.get(), TLineInputKind::GoToLine);
    if (mRunLineWin) set_line_input_labels(mRunLineWin.get(), TLineInputKind::RunLine);
}
