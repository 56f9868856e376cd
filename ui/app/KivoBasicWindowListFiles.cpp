// The main window's recent lists and its two file panels: the open panel with its
// Encoding menu and "Insert to current position", and the save panel. Both are
// non-native Qt dialogs that stay hidden between uses, keeping their folder, and
// follow each other's folder; the folder outlives the run in "MWPF".

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "foundation/Common.h"
#include "platform/Locale.h"
#include "session/SaveAsStart.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/FilePanels.h"
#include "ui/widgets/MRUFMenu.h"

namespace {

const platform::CatalogueText kPanelTexts[] = {
    {"@Hint_Del_One_MRUL@", "To delete one entry, choose it with the mouse while holding Ctrl."},
};

// The Encoding menu, by the index that "DEnc" and the field "Encoding" hold; index 1
// is the separator.
const char* const kEncodingLabels[] = {
    "Auto Detect", nullptr, "UTF-8", "Shift-JIS (DOS-BASIC)", "JIS / NEC JIS (DISK-BASIC)",
};

// The save panel's Encoding menu, by item: the encoding number the save request's
// field "Encoding" carries.
struct TSaveEncodingItem {
    const char* Label;
    int32_t Encoding;
};
const TSaveEncodingItem kSaveEncodingItems[] = {
    {"UTF-8", 2},
    {"Shift-JIS (DOS-BASIC)", 3},
    {"JIS / NEC JIS (DISK-BASIC)", 4},
};

constexpr int32_t kOpenPanelSource = 0;
constexpr int32_t kSavePanelSource = 1;

// The label in front of a panel's Encoding field (the row above the last, which holds
// the tick) shows the field's own key; the panel's own controls take N, the name, and
// S or O, the button.
void label_encoding_field(QFileDialog* panel, QComboBox* field)
{
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    QLayoutItem* item = grid ? grid->itemAtPosition(grid->rowCount() - 2, 0) : nullptr;
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    if (!label) return;
    label->setText(QString::fromStdString(
        menu_label_with_mnemonic(current_accelerator_format(), "E", platform::get_string("Encoding"))));
    label->setBuddy(field);
}

std::string home_folder()
{
    return QDir::homePath().toStdString();
}

QString title_of(const char* key)
{
    return QString::fromStdString(platform::replace_placeholder(platform::get_string(key), "%AppName%", gAppNameE));
}

}  // namespace

// --- recent lists ---

void TKivoBasicWindow::GenerateMenuMRUF()
{
    TMRUF& list = mRecentLists.List();
    list.SetAccFormat(current_accelerator_format());
    if (!mRecentListsMenu) return;
    GenerateMenu(list, mRecentListsMenu, platform::Messenger(this));
    for (QAction* action : mRecentListsMenu->actions()) {
        if (action->data().toUInt() == kDeleteAllMRULsMessage) action->setEnabled(list.CountMRUFs() > 0);
        // A recent list opens at once, as Open does, whatever waits in the bar.
        if (action->data().isNull() && !action->isSeparator() && !action->menu())
            QObject::connect(action, &QAction::triggered, this, [this] { mBasicView->WithdrawQuestionBar(); });
    }
}

void TKivoBasicWindow::AddHistoryRqtd(platform::Message* message)
{
    platform::EntryRef ref;
    if (message->FindRef("MRUF", &ref) != platform::kOk || ref.path.empty()) return;
    mRecentLists.Add(ref.path);
    GenerateMenuMRUF();
}

void TKivoBasicWindow::RemoveHistoryRqtd(platform::Message* message)
{
    platform::EntryRef ref;
    if (message->FindRef("MRUF", &ref) != platform::kOk) return;
    mRecentLists.Remove(ref.path);
    GenerateMenuMRUF();
}

void TKivoBasicWindow::MItemDelAllMRULsClicked(platform::Message*)
{
    static const bool registered = (platform::add_catalogue_texts(kPanelTexts), true);
    (void)registered;
    TListQuestion question;
    question.Text = platform::get_string("@Ask_Del_All_MRULs@") + "\n\n" + platform::get_string("@Hint_Del_One_MRUL@");
    question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Delete All"), 'A'}};
    question.EscapeIndex = 0;
    question.DefaultIndex = 0;
    if (mBasicView->Asker().Ask(question) != 1) return;
    // Written at once, so the entries do not come back at the next start.
    mRecentLists.ClearAll();
    GenerateMenuMRUF();
}

// --- the open panel ---

void TKivoBasicWindow::CreateOpenPanel()
{
    mOpenPanel = new QFileDialog(this);
    mOpenPanel->setObjectName(QStringLiteral("OpenPanel"));
    mOpenPanel->setOption(QFileDialog::DontUseNativeDialog);
    mOpenPanel->setAcceptMode(QFileDialog::AcceptOpen);
    mOpenPanel->setFileMode(QFileDialog::ExistingFile);
    mEncodingMenu = new QComboBox(mOpenPanel);
    mEncodingMenu->setObjectName(QStringLiteral("Encoding"));
    for (const char* label : kEncodingLabels) {
        if (label)
            mEncodingMenu->addItem(QString());
        else
            mEncodingMenu->insertSeparator(mEncodingMenu->count());
    }
    mInsertCheckBox = new QCheckBox(mOpenPanel);
    mInsertCheckBox->setObjectName(QStringLiteral("CBoxAdd"));
    if (auto* grid = qobject_cast<QGridLayout*>(mOpenPanel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(mOpenPanel), row, 0);
        grid->addWidget(mEncodingMenu, row, 1);
        grid->addWidget(mInsertCheckBox, row + 1, 1);
    }
    QObject::connect(mOpenPanel, &QFileDialog::fileSelected, this, [this](const QString& file) {
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{file.toStdString()});
        request.AddInt32("Encoding", mEncodingMenu->currentIndex());
        request.AddBool("Add", mInsertCheckBox->isChecked());
        PostMessage(request);
    });
    QObject::connect(mOpenPanel, &QDialog::finished, this, [this] {
        platform::Message closed(kPanelCancelMessage);
        closed.AddInt32("source", kOpenPanelSource);
        PostMessage(closed);
    });
    give_keys_back_when_panel_closes(mOpenPanel);
    mOpenPanel->setDirectory(QString::fromStdString(open_panel_start(
        mBasicView->Document().FilePath(), PanelFolderLeft(mSavePanel), LastListPath(), home_folder())));
    SetFilePanelLabel();
    SetDefaultEncoding();
    mInsertCheckBox->setChecked(false);
}

void TKivoBasicWindow::MItemOpenClicked(platform::Message*)
{
    if (!mOpenPanel) CreateOpenPanel();
    // An insert is chosen for one list, not for every Open after it.
    mInsertCheckBox->setChecked(false);
    show_file_panel(mOpenPanel);
}

void TKivoBasicWindow::SetDefaultEncoding()
{
    if (!mEncodingMenu) return;
    const int32_t index = gPrefs.DefaultEncoding.load();
    if (index >= 0 && index < mEncodingMenu->count() && kEncodingLabels[index] != nullptr)
        mEncodingMenu->setCurrentIndex(index);
}

void TKivoBasicWindow::PrefDefaultEncodingChanged(platform::Message*)
{
    SetDefaultEncoding();
}

// --- the save panel ---

void TKivoBasicWindow::CreateSavePanel()
{
    mSavePanel = new QFileDialog(this);
    mSavePanel->setObjectName(QStringLiteral("SavePanel"));
    mSavePanel->setOption(QFileDialog::DontUseNativeDialog);
    // The editor asks itself, once the name has its extension.
    mSavePanel->setOption(QFileDialog::DontConfirmOverwrite);
    mSavePanel->setAcceptMode(QFileDialog::AcceptSave);
    mSavePanel->setFileMode(QFileDialog::AnyFile);
    // The encoding the list is written in; the PC-98's two may end with a Control-Z.
    mSaveEncodingMenu = new QComboBox(mSavePanel);
    mSaveEncodingMenu->setObjectName(QStringLiteral("SaveEncoding"));
    for (const TSaveEncodingItem& item : kSaveEncodingItems) mSaveEncodingMenu->addItem(QString(), item.Encoding);
    mEndMarkCheckBox = new QCheckBox(mSavePanel);
    mEndMarkCheckBox->setObjectName(QStringLiteral("CBoxEndMark"));
    QObject::connect(mSaveEncodingMenu, &QComboBox::currentIndexChanged, this,
                     [this](int index) { mEndMarkCheckBox->setEnabled(index > 0); });
    if (auto* grid = qobject_cast<QGridLayout*>(mSavePanel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(mSavePanel), row, 0);
        grid->addWidget(mSaveEncodingMenu, row, 1);
        grid->addWidget(mEndMarkCheckBox, row + 1, 1);
    }
    QObject::connect(mSavePanel, &QFileDialog::fileSelected, this, [this](const QString& file) {
        const std::string path = file.toStdString();
        const size_t slash = path.rfind('/');
        platform::Message request = mSavePanelMessage;
        request.AddRef("directory", platform::EntryRef{slash == 0 ? "/" : path.substr(0, slash)});
        request.AddString("name", path.substr(slash + 1));
        request.AddInt32("Encoding", mSaveEncodingMenu->currentData().toInt());
        request.AddBool("EndMark", mEndMarkCheckBox->isEnabled() && mEndMarkCheckBox->isChecked());
        PostMessage(request);
    });
    QObject::connect(mSavePanel, &QDialog::finished, this, [this] {
        platform::Message closed(kPanelCancelMessage);
        closed.AddInt32("source", kSavePanelSource);
        PostMessage(closed);
    });
    give_keys_back_when_panel_closes(mSavePanel);
    SetFilePanelLabel();
}

void TKivoBasicWindow::MItemSaveAsClicked(platform::Message* message)
{
    if (!mSavePanel) CreateSavePanel();
    // Only this request's continuation travels with the panel's answer.
    mSavePanelMessage = platform::Message(kSaveRequestedMessage);
    add_next_msg(&mSavePanelMessage, *message);
    // The panel saves this list or nothing (it closes when the list is replaced).
    mSavePanelMessage.AddInt64(kSavedListSerial, static_cast<int64_t>(mBasicView->Document().ListSerial()));
    // Where the list is, with its name; a new list where the user last worked.
    const TListDocument& list = mBasicView->Document();
    const TSaveAsStart start =
        save_as_start(list.FilePath(), list.LoadedConversion(),
                      new_list_panel_folder(LastListPath(), PanelFolderLeft(mOpenPanel), home_folder()), home_folder());
    mSavePanel->setDirectory(QString::fromStdString(start.Folder));
    if (!start.Name.empty()) {
        mSavePanel->selectFile(QString::fromStdString(start.Name));
    } else {
        // selectFile ignores an empty name: the file chosen last in this folder would
        // stay chosen, and its name in the field.
        for (const char* files : {"listView", "treeView"})
            if (auto* view = mSavePanel->findChild<QAbstractItemView*>(QLatin1String(files));
                view && view->selectionModel())
                view->selectionModel()->clearSelection();
        if (auto* nameField = mSavePanel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nameField->clear();
    }

    // The list's own format is offered: what it was read in, or last saved in.
    const TListSaveFormat& format = list.SaveFormat();
    for (int i = 0; i < mSaveEncodingMenu->count(); ++i)
        if (mSaveEncodingMenu->itemData(i).toInt() == format.Encoding) mSaveEncodingMenu->setCurrentIndex(i);
    mEndMarkCheckBox->setChecked(format.EndMark);
    mEndMarkCheckBox->setEnabled(mSaveEncodingMenu->currentIndex() > 0);

    show_file_panel(mSavePanel);
}

void TKivoBasicWindow::SavePanelAgainRqtd(platform::Message* message)
{
    if (!mSavePanel) return;
    std::string name;
    if (message->FindString("name", &name) == platform::kOk) mSavePanel->selectFile(QString::fromStdString(name));
    show_file_panel(mSavePanel);
}

void TKivoBasicWindow::CloseSavePanel()
{
    if (mSavePanel && mSavePanel->isVisible()) mSavePanel->reject();
}

// --- both panels ---

void TKivoBasicWindow::PanelClosed(platform::Message* message)
{
    int32_t source = -1;
    if (message->FindInt32("source", &source) != platform::kOk) return;
    QFileDialog* from = source == kOpenPanelSource ? mOpenPanel : mSavePanel;
    QFileDialog* to = source == kOpenPanelSource ? mSavePanel : mOpenPanel;
    if (from && to) to->setDirectory(from->directory());
}

void TKivoBasicWindow::SetFilePanelLabel()
{
    if (mOpenPanel) {
        mOpenPanel->setWindowTitle(title_of("%AppName%: Open Program List"));
        for (int i = 0; i < mEncodingMenu->count(); ++i)
            if (kEncodingLabels[i])
                mEncodingMenu->setItemText(i, QString::fromStdString(platform::get_string(kEncodingLabels[i])));
        mInsertCheckBox->setText(QString::fromStdString(platform::get_string("Insert to current position")));
        label_encoding_field(mOpenPanel, mEncodingMenu);
    }
    if (mSavePanel) {
        mSavePanel->setWindowTitle(title_of("%AppName%: Save Program List"));
        for (int i = 0; i < mSaveEncodingMenu->count(); ++i)
            mSaveEncodingMenu->setItemText(i,
                                           QString::fromStdString(platform::get_string(kSaveEncodingItems[i].Label)));
        mEndMarkCheckBox->setText(QString::fromStdString(platform::get_string("End with Control-Z (EOF mark)")));
        label_encoding_field(mSavePanel, mSaveEncodingMenu);
    }
}

std::string TKivoBasicWindow::LastListPath() const
{
    const TMRUF& recent = mRecentLists.List();
    return recent.CountMRUFs() > 0 && recent.MRUFAt(0) ? recent.MRUFAt(0) : std::string();
}

std::string TKivoBasicWindow::PanelFolderLeft(const QFileDialog* otherPanel)
{
    return otherPanel ? otherPanel->directory().absolutePath().toStdString() : gExitStates.MainPanelFolder;
}

void TKivoBasicWindow::StorePanelFolder()
{
    // The save panel's folder wins when both panels were used.
    if (QFileDialog* panel = mSavePanel ? mSavePanel : mOpenPanel)
        gExitStates.MainPanelFolder = panel->directory().absolutePath().toStdString();
}
