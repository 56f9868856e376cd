/*
 * Writes the program-list document type into the user's XDG folders and asks the desktop which
 * application opens it. basic_list_type_files builds the set of files from TUserFolders and
 * TBasicListApp. write_type_files reads every existing file first, then writes the set one by one,
 * and on the first failure puts back those already written. install_basic_list_type removes old
 * build files, writes the set, and runs update-mime-database only when a package was written or
 * removed. Helper programs are started with posix_spawnp through TSpawnSetting, which carries the
 * StopSignals mask, and each is waited for before an answer is returned.
 */
#include "ui/appdialogs/logic/DocumentTypeFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/SettingsFolder.h"
#include "platform/StopSignals.h"
#include "ui/appdialogs/logic/BasicListType.h"

extern char** environ;

namespace {

// What posix_spawn starts a helper program with: its file actions, and the signal
// mask a started program must have (StopSignals).
class TSpawnSetting {
public:
    TSpawnSetting()
    {
        // Ready is false when either init or the signal mask fails, and callers then start
        // nothing.
        mActionsMade = posix_spawn_file_actions_init(&Actions) == 0;
        mAttributesMade = posix_spawnattr_init(&Attributes) == 0;
        Ready = mActionsMade && mAttributesMade && platform::StopSignals::SetMaskForSpawn(Attributes);
    }
    ~TSpawnSetting()
    {
        if (mActionsMade) posix_spawn_file_actions_destroy(&Actions);
        if (mAttributesMade) posix_spawnattr_destroy(&Attributes);
    }
    TSpawnSetting(const TSpawnSetting&) = delete;
    TSpawnSetting& operator=(const TSpawnSetting&) = delete;

    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    bool Ready = false;

private:
    // These record which of the two inits succeeded, so the destructor undoes only those.
    bool mActionsMade = false;
    bool mAttributesMade = false;
};

using platform::kError;
using platform::kIoError;
using platform::kOk;

// Nothing the document type writes is larger; a bigger file in its place is not one
// of ours to restore.
constexpr size_t kLargestTypeFile = 4 * 1024 * 1024;

std::string folder_of(const std::string& path)
{
    // Everything before the last '/': "/a/b/c.xml" gives "/a/b". When there is no '/', rfind gives
    // npos and substr returns the whole path.
    return path.substr(0, path.rfind('/'));
}

bool exists(const std::string& path)
{
    struct stat st;
    // lstat is used, so a symbolic link counts as present even when what it points to is not.
    return ::lstat(path.c_str(), &st) == 0;
}

// What a file held before it was written: nothing when it did not exist.
struct TPrevious {
    std::string Path;
    std::optional<std::string> Contents;
};

// Each file is put back in turn: its old contents are written again, or it is removed if it was
// new.
void restore(const std::vector<TPrevious>& written)
{
    for (const TPrevious& previous : written) {
        if (previous.Contents)
            platform::write_file_atomically(previous.Path, *previous.Contents);
        else
            ::unlink(previous.Path.c_str());
    }
}

// $`variable` when it is an absolute path, else $HOME/`underHome`.
platform::status_t xdg_directory(const char* variable, const char* underHome, std::string* path)
{
    // The result has no trailing slash, so later joins with "/" give one separator: "/home/u/"
    // becomes "/home/u", while "/" alone stays.
    std::string dir;
    const char* value = std::getenv(variable);
    // An empty or relative variable is ignored, as the XDG rules require, and HOME must itself be
    // absolute to be used.
    if (value && value[0] == '/') {
        dir = value;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return kError;
        dir = std::string(home) + underHome;
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    *path = dir;
    return kOk;
}

}  // namespace

platform::status_t user_data_directory(std::string* path)
{
    return xdg_directory("XDG_DATA_HOME", "/.local/share", path);
}

platform::status_t user_config_directory(std::string* path)
{
    return xdg_directory("XDG_CONFIG_HOME", "/.config", path);
}

TTypeInstallResult write_type_files(const std::vector<TTypeFile>& files, TTypeInstall how)
{
    TTypeInstallResult result;
    // First read what each file holds now, so that a failure can put it back, and
    // fail before anything is written when a file is there but cannot be read.
    std::vector<TPrevious> plan;
    std::vector<const TTypeFile*> toWrite;
    for (const TTypeFile& file : files) {
        TPrevious previous{file.Path, std::nullopt};
        if (exists(previous.Path)) {
            // With OnlyMissing an existing file is skipped entirely: it is not read, not written
            // and not put back on failure.
            if (how == TTypeInstall::OnlyMissing) continue;
            std::string contents;
            if (platform::read_file(previous.Path, kLargestTypeFile, &contents) != kOk) {
                result.Status = kIoError;
                result.FailedPath = previous.Path;
                return result;
            }
            previous.Contents = std::move(contents);
        }
        plan.push_back(std::move(previous));
        // plan and toWrite grow together, so index i of one matches index i of the other in the
        // write loop.
        toWrite.push_back(&file);
    }

    std::vector<TPrevious> written;
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string folder = folder_of(plan[i].Path);
        // A folder that cannot be made and a file that cannot be written both fall through to the
        // shared restore below, with FailedPath naming the one that failed.
        if (platform::create_directory(folder, 0777) != kOk) {
            result.FailedPath = folder;
        } else if (platform::write_file_atomically(plan[i].Path, toWrite[i]->Contents) != kOk) {
            result.FailedPath = plan[i].Path;
        } else {
            written.push_back(plan[i]);
            continue;
        }
        // Only files this call has already written are put back, in the order they were written.
        restore(written);
        result.Status = kIoError;
        return result;
    }
    // Written stays false when the set was empty or every file was skipped, as with OnlyMissing
    // when all files are present.
    result.Written = !written.empty();
    return result;
}

platform::status_t update_mime_database(const std::string& dataHome, const std::string& command)
{
    const std::string folder = dataHome + "/mime";
    std::string program = command;
    // argv needs writable char pointers, hence the copy of command; the first element is also the
    // name posix_spawnp searches PATH for when it holds no '/'.
    char* argv[] = {program.data(), const_cast<char*>(folder.c_str()), nullptr};

    TSpawnSetting setting;
    if (!setting.Ready) return kError;
    // Its report of what it rebuilt is not for the user.
    posix_spawn_file_actions_addopen(&setting.Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (posix_spawnp(&child, program.c_str(), &setting.Actions, &setting.Attributes, argv, environ) != 0) return kError;

    int status = 0;
    // A signal that interrupts the wait restarts it. Only a child that exited on its own with
    // status 0 gives kOk; one ended by a signal gives kError.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return kError;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOk : kError;
}

std::string installation_data_folder(const std::string& executable)
{
    // KIVO_INSTALLED_DATA_FROM_APP is joined as a string literal after the executable's folder;
    // lexically_normal folds any ".." in the result without touching the file system.
    return std::filesystem::path(folder_of(executable) + "/" KIVO_INSTALLED_DATA_FROM_APP).lexically_normal().string();
}

bool runs_installed(const std::string& executable)
{
    // Only the entry's presence is tested, not its contents.
    return exists(installation_data_folder(executable) + "/applications/" + kDesktopEntryName);
}

std::string desktop_entry_id(const TBasicListApp& app)
{
    return app.Installed ? kDesktopEntryName : kBuildDesktopEntryName;
}

std::string preferred_applications_path(const TUserFolders& folders)
{
    return folders.ConfigHome + "/mimeapps.list";
}

std::vector<TTypeFile> basic_list_type_files(const TUserFolders& folders, TTypeInstall how, const TBasicListApp& app)
{
    const std::string& data = folders.DataHome;
    // An installation brings the type, the menu entry and the icons for every user.
    std::vector<TTypeFile> files;
    // Only a build writes a package of its own, and with OnlyMissing that package is the whole
    // set.
    if (!app.Installed) files.push_back({data + "/mime/packages/" + kBuildMimePackageName, basic_list_mime_package()});
    if (how == TTypeInstall::OnlyMissing) return files;

    if (!app.Installed)
        files.push_back(
            {data + "/applications/" + kBuildDesktopEntryName, basic_list_desktop_entry(app.Executable, app.AppName)});
    // The list of preferred applications keeps the lines of other types. One that
    // cannot be read is left to write_type_files, which then refuses the whole set.
    const std::string listPath = preferred_applications_path(folders);
    std::string list;
    platform::read_file(listPath, kLargestTypeFile, &list);
    files.push_back({listPath, with_default_application(list, kBasicListType, desktop_entry_id(app))});
    if (app.Installed) return files;

    // Both sizes share the file name kBuildIconName under hicolor's size folders; a size whose PNG
    // is empty is left out.
    const std::string icon = std::string("/apps/") + kBuildIconName + ".png";
    if (!app.LargeIconPng.empty()) files.push_back({data + "/icons/hicolor/32x32" + icon, app.LargeIconPng});
    if (!app.MiniIconPng.empty()) files.push_back({data + "/icons/hicolor/16x16" + icon, app.MiniIconPng});
    return files;
}

bool remove_old_build_files(const std::string& dataHome)
{
    // These are the installation's own names in the user's folder; each file is removed only when
    // the is_old_build_* checks recognise its text.
    const std::string oldPackage = dataHome + "/mime/packages/kivo-basic.xml";
    const std::string oldEntry = dataHome + "/applications/" + kDesktopEntryName;
    std::string contents;
    if (platform::read_file(oldEntry, kLargestTypeFile, &contents) == kOk && is_old_build_desktop_entry(contents))
        ::unlink(oldEntry.c_str());
    contents.clear();
    // Evaluation stops at the first false step, so a file is removed only after it was read and
    // recognised, and it counts only when unlink succeeds.
    const bool oldPackageRemoved = platform::read_file(oldPackage, kLargestTypeFile, &contents) == kOk &&
                                   is_old_build_mime_package(contents) && ::unlink(oldPackage.c_str()) == 0;
    // A build folder's start writes the current one in its place.
    const std::string earlierPackage = dataHome + "/mime/packages/" + kBuildMimePackageName;
    contents.clear();
    const bool earlierPackageRemoved = platform::read_file(earlierPackage, kLargestTypeFile, &contents) == kOk &&
                                       is_earlier_build_mime_package(contents) && ::unlink(earlierPackage.c_str()) == 0;
    return oldPackageRemoved || earlierPackageRemoved;
}

TTypeInstallResult install_basic_list_type(const TUserFolders& folders, TTypeInstall how, const TBasicListApp& app,
                                           const std::string& command)
{
    // Removal comes before the set is built, so under OnlyMissing a build package that was just
    // removed as an earlier one now counts as missing and is written anew.
    const bool oldPackageRemoved = remove_old_build_files(folders.DataHome);
    const std::vector<TTypeFile> files = basic_list_type_files(folders, how, app);
    TTypeInstallResult result = write_type_files(files, how);
    if (result.Status != kOk) return result;
    bool typeWritten = false;
    // A rebuild is needed when the set holds a package under DataHome/mime/ and something was
    // written; an installed application's set holds none, only mimeapps.list.
    for (const TTypeFile& file : files) typeWritten = typeWritten || file.Path.starts_with(folders.DataHome + "/mime/");
    typeWritten = typeWritten && result.Written;
    // When nothing of the type was written or removed, the database is taken as current, and
    // DatabaseUpdated then just follows Written.
    if (typeWritten || oldPackageRemoved)
        result.DatabaseUpdated = update_mime_database(folders.DataHome, command) == kOk;
    else
        result.DatabaseUpdated = result.Written;
    return result;
}

TDesktopDefault desktop_default_application(const std::string& type, const std::string& command)
{
    TDesktopDefault answer;
    std::string program = command;
    std::string verb = "mime";
    std::string typeArgument = type;
    char* argv[] = {program.data(), verb.data(), typeArgument.data(), nullptr};
    // Its answer in the untranslated words read below.
    std::vector<std::string> variables;
    // The environment is copied without any LC_ALL and then given LC_ALL=C. The strings in
    // variables must outlive envp, whose pointers point into them.
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("LC_ALL=")) variables.emplace_back(*variable);
    variables.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except the write end that dup2 places on
    // its standard output, since the new descriptor is made without the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return answer;
    pid_t child = -1;
    int spawned = -1;
    {
        TSpawnSetting setting;
        if (setting.Ready) {
            posix_spawn_file_actions_adddup2(&setting.Actions, pipeEnds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addopen(&setting.Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            spawned = posix_spawnp(&child, program.c_str(), &setting.Actions, &setting.Attributes, argv, envp.data());
        }
    }
    ::close(pipeEnds[1]);
    std::string output;
    // The parent closed its write end first, so read reaches end of file once the child exits
    // instead of waiting on a pipe that stays open.
    if (spawned == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got > 0) {
                // Output beyond kLargestTypeFile is still read but dropped, so the child does not
                // block on a full pipe.
                if (output.size() < kLargestTypeFile) output.append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
    }
    ::close(pipeEnds[0]);
    // When the spawn failed there is no child to wait for, and Asked stays false.
    if (spawned != 0) return answer;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return answer;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return answer;

    // "Default application for “TYPE”: ID.desktop", or "No default applications for
    // “TYPE”" when there is none.
    answer.Asked = true;
    // Only the first line counts: "Default application for “text/x-BASIC-source-code”:
    // kivo-basic.desktop" gives kivo-basic.desktop. rfind takes the last ": ", and an id without
    // ".desktop" leaves EntryId empty while Asked stays true.
    const std::string firstLine = output.substr(0, output.find('\n'));
    const size_t colon = firstLine.rfind(": ");
    if (firstLine.starts_with("Default application") && colon != std::string::npos) {
        const std::string id = firstLine.substr(colon + 2);
        if (id.ends_with(".desktop")) answer.EntryId = id;
    }
    return answer;
}
