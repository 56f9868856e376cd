/*
 * Builds the Renumber dialog's view: three labelled fields and Cancel and OK buttons, each at a
 * fixed frame. A button click sends a message to this view, and MessageReceived routes it to
 * ButtonOKClicked or ButtonCancelClicked. Both of those hide the window, and OK then runs
 * ApplyRenum. ApplyRenum calls CompoToParam, which parses the fields, rewrites each field to the
 * value used and notes any value that differs from what was typed. It then invokes the window with
 * a kRenumberDialogCode message. SetViewLabel rebuilds the labels whenever the language or the
 * accelerator format changes.
 */
#include "ui/appdialogs/RenumView.h"

#include "platform/Locale.h"
#include "platform/SystemMessages.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/guibase/SpyFilter.h"

namespace {

// The three fields: name, frame, label key and accelerator letter.
struct TRenumField {
    const char* name;
    platform::Rect frame;
    const char* labelKey;
    const char* letter;
};

// The order here must match mNewLine, mOldLine, mStep, because SetViewLabel and CompoToParam index
// kFields in parallel with those members.
constexpr TRenumField kFields[] = {
    {"TxtCtrlNewLineNum", {10, 10, 180, 29}, "New Line: ", "N"},
    {"TxtCtrlOldLineNum", {10, 35, 180, 54}, "Old Line: ", "L"},
    {"TxtCtrlStep", {10, 60, 180, 79}, "Step: ", "S"},
};

constexpr platform::Rect kCancelFrame{10, 90, 90, 112};
constexpr platform::Rect kOKFrame{100, 90, 180, 112};
// Half the New Line field's width: where each field's text begins.
constexpr float kDivider = (kFields[0].frame.right - kFields[0].frame.left) / 2;

const platform::CatalogueText kRenumTexts[] = {
    {"@Renumber_Value_Taken %Field% %Typed% %Used%@", "%Field% \"%Typed%\" was taken as %Used%."},
};

// The note of a field whose typed text is not the value used (0, not a number).
std::string taken_note(const char* labelKey, const QString& typed, int32_t used)
{
    // A function-local static registers the catalogue text once, on the first note; the comma
    // expression makes the call and then yields true.
    static const bool registered = (platform::add_catalogue_texts(kRenumTexts), true);
    (void)registered;
    // Trailing blanks and colons are dropped, so a label text "Step: " becomes "Step" in the note.
    std::string field = platform::get_string(labelKey);
    while (!field.empty() && (field.back() == ' ' || field.back() == ':')) field.pop_back();
    std::string note = platform::get_string("@Renumber_Value_Taken %Field% %Typed% %Used%@");
    note = platform::replace_placeholder(note, "%Field%", field);
    // The typed text is trimmed, so " 0 " appears as "0".
    note = platform::replace_placeholder(note, "%Typed%", typed.trimmed().toStdString());
    return platform::replace_placeholder(note, "%Used%", std::to_string(used));
}

QLabel* label_of(const QLineEdit* field)
{
    // Only direct children of the field's parent are searched, and the match is the label whose
    // buddy AddField set to this field; if there is none, the result is null.
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == field) return label;
    return nullptr;
}

}  // namespace

TRenumView::TRenumView(platform::Rect frame) : TDialogView(frame, "RenumView", kFollowNone)
{
    mNewLine = AddField(kFields[0].name, kFields[0].frame);
    mOldLine = AddField(kFields[1].name, kFields[1].frame);
    mStep = AddField(kFields[2].name, kFields[2].frame);
    mCancel = new QPushButton(this);
    mCancel->setObjectName(QStringLiteral("ButtonCancel"));
    mCancel->setGeometry(to_qrect(kCancelFrame));
    mOK = new QPushButton(this);
    mOK->setObjectName(QStringLiteral("ButtonOK"));
    mOK->setGeometry(to_qrect(kOKFrame));
    setTabOrder(mNewLine, mOldLine);
    setTabOrder(mOldLine, mStep);
    setTabOrder(mStep, mCancel);
    setTabOrder(mCancel, mOK);
    // The buttons send their codes to this view.
    QObject::connect(mCancel, &QPushButton::clicked, [this] { platform::Messenger(this).SendMessage(kCancelMessage); });
    QObject::connect(mOK, &QPushButton::clicked, [this] { platform::Messenger(this).SendMessage(kOkMessage); });
    // 190 wide and 10 below the OK button.
    resize(191, static_cast<int>(kOKFrame.bottom) + 10 + 1);
    // From the first open on, the fields show the values OK would use.
    const TRenumberValues first = read_renumber_fields("", "", "");
    mNewLine->setText(QString::number(first.NewLine));
    mOldLine->setText(QString::number(first.OldLine));
    mStep->setText(QString::number(first.Step));
    SetViewProp();
    SetViewLabel();
}

TRenumView::~TRenumView() = default;

QLineEdit* TRenumView::AddField(const char* name, platform::Rect frame)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    label->setBuddy(field);
    // kDivider is (180 − 10) / 2 = 85, so the label spans 10 to 94 and the field spans 95 to 180.
    label->setGeometry(to_qrect(platform::Rect{frame.left, frame.top, frame.left + kDivider - 1, frame.bottom}));
    field->setGeometry(to_qrect(platform::Rect{frame.left + kDivider, frame.top, frame.right, frame.bottom}));
    return field;
}

bool TRenumView::SetViewProp()
{
    for (QLineEdit* field : {mNewLine, mOldLine, mStep}) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (QLabel* label = label_of(field)) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // As the default button, OK is the one Enter presses.
    mOK->setDefault(true);
    return true;
}

bool TRenumView::SetViewLabel()
{
    // The format is read on every call, so a relabel after a format change picks up the new one.
    const std::string format = current_accelerator_format();
    QLineEdit* fields[] = {mNewLine, mOldLine, mStep};
    for (size_t i = 0; i < std::size(fields); ++i)
        set_control_label(fields[i],
                          merge_accelerator_key(format, kFields[i].letter, platform::get_string(kFields[i].labelKey)));
    set_control_label(mCancel, platform::get_string("Cancel"));
    set_control_label(mOK, platform::get_string("OK"));
    return true;
}

void TRenumView::AttachedToWindow()
{
    if (TBasicWindow* window = Window()) {
        // These filters pass the window's language-changed and IAP-changed messages on to this
        // view as well.
        window->AddCommonFilter(new TSpyFilter(platform::kLanguageChangedMessage, platform::Messenger(this)));
        window->AddCommonFilter(new TSpyFilter(kIAPChangedMessage, platform::Messenger(this)));
    }
    mNewLine->setFocus();
}

void TRenumView::MessageReceived(platform::Message* message)
{
    switch (message->what) {
    case kOkMessage: ButtonOKClicked(); break;
    case kCancelMessage: ButtonCancelClicked(); break;
    default: TDialogView::MessageReceived(message); break;
    }
}

void TRenumView::IAPChanged(platform::Message* notice)
{
    std::string item;
    // Only a change to the AccKeyFormat2 item relabels; a notice without that item is ignored.
    if (notice->FindString("IAP:SrcIAPItem", &item) == platform::kOk && item == "AccKeyFormat2") SetViewLabel();
}

void TRenumView::LanguageChanged()
{
    SetViewLabel();
}

void TRenumView::ShortCutDown(int32_t rawChar, int32_t key)
{
    // Escape is handled as a Cancel click; every other shortcut goes to the base view.
    if (rawChar == platform::kEscapeChar) {
        click_button(mCancel);
        return;
    }
    TDialogView::ShortCutDown(rawChar, key);
}

TRenumberValues TRenumView::CompoToParam()
{
    const TRenumberValues values = read_renumber_fields(mNewLine->text().toStdString(), mOldLine->text().toStdString(),
                                                        mStep->text().toStdString());
    // The fields show the values used; a value other than the one typed is noted.
    mTakenNote.clear();
    QLineEdit* fields[] = {mNewLine, mOldLine, mStep};
    const int32_t used[] = {values.NewLine, values.OldLine, values.Step};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const QString shown = QString::number(used[i]);
        const QString typed = fields[i]->text().trimmed();
        // A " 12 " that gives 12 adds no note. If "0" gives 1, a note is added. An empty field
        // adds no note but is still rewritten.
        if (!typed.isEmpty() && typed != shown) {
            // Notes for several fields are joined with single spaces.
            if (!mTakenNote.empty()) mTakenNote += " ";
            mTakenNote += taken_note(kFields[i].labelKey, fields[i]->text(), used[i]);
        }
        fields[i]->setText(shown);
    }
    return values;
}

void TRenumView::ApplyRenum()
{
    // Without a TDialogWindow nothing happens: the fields are not parsed or rewritten.
    auto* window = dynamic_cast<TDialogWindow*>(Window());
    if (!window) return;
    const TRenumberValues values = CompoToParam();
    platform::Message request(kRenumberDialogCode);
    request.AddInt32("NewLine", values.NewLine);
    request.AddInt32("OldLine", values.OldLine);
    request.AddInt32("Step", values.Step);
    // "Taken" is added only when some value differed from what was typed.
    if (!mTakenNote.empty()) request.AddString("Taken", mTakenNote);
    window->Invoke(&request);
}

void TRenumView::ButtonOKClicked()
{
    // The window is hidden before the request is built and sent.
    if (TBasicWindow* window = Window()) window->Hide();
    ApplyRenum();
}

void TRenumView::ButtonCancelClicked()
{
    // Cancel only hides; the fields keep whatever was typed, unparsed.
    if (TBasicWindow* window = Window()) window->Hide();
}
