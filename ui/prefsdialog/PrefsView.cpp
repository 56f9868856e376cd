/*
 * Builds the preferences dialog from the layout tables, shows gPrefs in its controls and writes
 * each edit straight into gPrefs. Every control's signal becomes a message that Invoke sends to
 * the view, so all edits meet in MessageReceived. There a handler stores the value and, for most
 * preferences, posts a notice to the sink; font sizes go through the delay sender and its relay.
 * The constructor builds the controls and fills the lists. AttachedToWindow then sets the labels,
 * which move and widen controls, before the values are shown. mSnapshot holds what Cancel
 * restores.
 */
#include "ui/prefsdialog/PrefsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cctype>

#include "foundation/MidiOutMessages.h"
#include "foundation/PrefsMessages.h"
#include "foundation/PrinterFolder.h"
#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/FilePanels.h"
#include "ui/guibase/FontFallback.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/guibase/LabelFitting.h"
#include "ui/guibase/MenuFieldItems.h"
#include "ui/guibase/SpyFilter.h"
#include "ui/prefsdialog/FontChoices.h"
#include "ui/prefsdialog/PrefsNumbers.h"

using platform::Message;

namespace {

// The message a number field sends on every change of its text.
constexpr const char* kFieldMessageProperty = "kivoFieldMessage";

// Consumers of this name, and those with a negative id, get no item in the MIDI OUT menu.
constexpr const char* kAnonymousConsumer = "<anonymous>";
// The id of the consumer a MIDI-output item stands for.
constexpr const char* kConsumerIdProperty = "kivoConsumerId";
// The item roles of the pop-up lists: the int32 value an item's message carries, and
// the name of its field (none for a separator or a font family).
constexpr int kItemValueRole = Qt::UserRole;
// An item with no field role (a separator or a font family) sends its message without an int32
// field, and UpdateMFieldByIndex will not mark such an item.
constexpr int kItemFieldRole = Qt::UserRole + 1;

// A pop-up list's items: the text key and the value; null key: a separator.
struct MenuItemRow {
    const char* key;
    // In both tables below each value equals the item's index in the filled list, the separator
    // taking index 1, so a stored encoding or mode is also the index UpdateMFieldByIndex marks: 3
    // marks Shift-JIS.
    int32_t value;
};
// clang-format off
constexpr MenuItemRow kEncodingItems[] = {
    {"Auto Detect", 0},
    {nullptr, 1},
    {"UTF-8", 2},
    {"Shift-JIS (DOS-BASIC)", 3},
    {"JIS / NEC JIS (DISK-BASIC)", 4},
};
// clang-format on
constexpr MenuItemRow kCompatModeItems[] = {
    {"Auto Detect", 0},
    {nullptr, 1},
    {"DISK-BASIC", 2},
    {"DOS-BASIC", 3},
};
// The encodings whose lists may hold PC-98 characters: automatic and NEC JIS.
constexpr int kEncodingAutoIndex = 0;
// These are indexes into kEncodingItems as filled, not values read from the items: reordering that
// table changes which choices enable the PC-98 check box.
constexpr int kEncodingJisIndex = 4;

// The slider moves are taken at most this often while the thumb is dragged.
constexpr int kSliderIntervalMs = 20;

// Item and tab texts show "&" as it stands.
QString plain_text(const std::string& text)
{
    // Doubling turns "A&B" into "A&&B", which Qt draws as A&B instead of underlining B as a
    // mnemonic.
    return QString::fromStdString(text).replace('&', QStringLiteral("&&"));
}

// Places a side-by-side label and field in `frame`, the field beginning `divider`
// pixels after the frame's left edge.
void place_labelled_field(QLabel* label, QWidget* field, const platform::Rect& frame, int divider)
{
    // The label takes the first `divider` pixels of the frame, at full height, and the field takes
    // the rest; a divider wider than the frame leaves the field zero wide. The main window's font
    // row, with frame left 10 and divider 100, puts the label at x 10 and the list at x 110.
    QRect whole = to_qrect(frame);
    label->setGeometry(whole.left(), whole.top(), divider, whole.height());
    field->setGeometry(whole.left() + divider, whole.top(), std::max(0, whole.width() - divider), whole.height());
}

// The system's fonts are wider than those the layout was drawn for: a label that
// would be clipped moves the divider, and the field keeps its right edge.
void keep_label_whole(QWidget* field)
{
    // Only labels that are direct children of the field's parent and name the field as their buddy
    // are checked; a field with no parent is left as it is.
    QWidget* parent = field->parentWidget();
    if (!parent) return;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == field && label->sizeHint().width() > label->width()) adjust_mfield_divider(field);
}

// The frame of a control in the layout table.
QRect layout_frame(const char* name)
{
    // A linear search of the table by name; a name that is not there gives an empty QRect.
    for (int i = 0; i < kPrefsControlCount; ++i)
        if (std::string_view(kPrefsControls[i].name) == name) return to_qrect(kPrefsControls[i].frame);
    return QRect();
}

// A menu field whose longest item would be clipped grows to the right to show it.
void widen_to_contents(QComboBox* field)
{
    // Grows only, keeping its left edge and height; a null pointer, as from a row whose control is
    // not a QComboBox, is passed over.
    if (field && field->width() < field->sizeHint().width()) field->resize(field->sizeHint().width(), field->height());
}

// The roster's consumers with what the producer is connected to, read once.
struct MidiOutState {
    std::vector<platform::MidiConsumer> consumers;
    std::vector<int32_t> connected;

    // A null roster leaves both lists empty, so no item shows as chosen. consumers keeps the
    // roster's order, which decides which consumer is the first of a name.
    explicit MidiOutState(const platform::MidiRoster* roster)
    {
        if (!roster) return;
        consumers = roster->Consumers();
        for (const platform::MidiConsumer& consumer : consumers)
            if (roster->IsConnected(consumer.id)) connected.push_back(consumer.id);
    }
    // Looks only at the ids connected when the state was read.
    bool IsConnected(int32_t id) const { return std::find(connected.begin(), connected.end(), id) != connected.end(); }
    // Whether a consumer of `name` other than `id` is connected.
    bool OtherConnected(const std::string& name, int32_t id) const
    {
        return std::any_of(consumers.begin(), consumers.end(), [&](const platform::MidiConsumer& consumer) {
            return consumer.id != id && consumer.name == name && IsConnected(consumer.id);
        });
    }
    // Whether the item of consumer `id` shows as chosen under "CoMO" `outputs`: a
    // listed name marks the consumers of that name that are connected; while none is,
    // the first of the name, the one the run view connects.
    bool Chosen(const std::vector<std::string>& outputs, const std::string& name, int32_t id) const
    {
        // Worked: outputs {"Synth"}, consumers 5 and 7 both named Synth. With neither connected,
        // 5, the first, is chosen and 7 is not. With only 7 connected, 7 is chosen and 5 is not,
        // since another of its name is connected. A name not in outputs is never chosen, connected
        // or not.
        if (std::find(outputs.begin(), outputs.end(), name) == outputs.end()) return false;
        if (IsConnected(id)) return true;
        if (OtherConnected(name, id)) return false;
        auto first = std::find_if(consumers.begin(), consumers.end(),
                                  [&](const platform::MidiConsumer& consumer) { return consumer.name == name; });
        return first != consumers.end() && first->id == id;
    }
};

}  // namespace

class TPrefsView::NoticeRelay : public platform::Handler {
public:
    // Gives the delay sender a messenger target: each message the window's looper hands the relay
    // goes to the sink unchanged, and a null sink drops it.
    explicit NoticeRelay(TAppMessageSink* sink) : platform::Handler("PrefsNoticeRelay"), mSink(sink) {}
    ~NoticeRelay() override
    {
        // Leaving the looper before destruction keeps it from holding a handler that is gone; a
        // relay never added has no looper and skips this.
        if (platform::Looper* looper = GetLooper()) looper->RemoveHandler(this);
    }
    void MessageReceived(Message* message) override
    {
        if (mSink) mSink->Post(*message);
    }

private:
    TAppMessageSink* mSink;
};

TPrefsView::TPrefsView(const TPrefsServices& services)
    : TDialogView(kPrefsViewFrame, "PrefView", kFollowNone), mServices(services),
      mRelay(std::make_unique<NoticeRelay>(services.sink)),
      mDelaySender(std::make_unique<TDelaySender>("DelaySender", services.clock))
{
    // BuildControls fills the member pointers that the Set calls use, so it must come first; the
    // lists are filled here but marked only by UpdateCompos.
    BuildControls();
    SetMFieldFont();
    SetMFieldDefaultEncoding();
    SetMFieldMidiOut();
    SetMFieldCompatiMode();
    // The single-shot timer sends a drag move that came too soon after the previous send;
    // restarting mSliderSent makes the next move wait a full interval from this send.
    mSliderPending.setSingleShot(true);
    QObject::connect(&mSliderPending, &QTimer::timeout, this, [this] {
        mSliderSent.restart();
        Invoke(Message(prefs_msg::SpeedSliderMoved));
    });
    // Taken after the lists are built and before any edit, so a Cancel before any OK returns to
    // the preferences as they were when the dialog was made.
    mSnapshot = gPrefs;
}

// Defined here, where NoticeRelay is a complete type, so that the unique_ptr can delete it.
TPrefsView::~TPrefsView() = default;

void TPrefsView::BuildControls()
{
    mTabView = new QTabWidget(this);
    mTabView->setObjectName(QString::fromUtf8(kPrefsTabViewName));
    mTabView->setGeometry(to_qrect(kPrefsTabViewFrame));
    // Rows are made in table order, each inside its parent row's control, or in the view for
    // "PrefView". A row whose parent was not made is skipped, and so are its own children, since
    // their parent is then missing too.
    for (int i = 0; i < kPrefsControlCount; ++i) {
        const PrefsControlRow& row = kPrefsControls[i];
        QWidget* parent = std::string_view(row.parent) == "PrefView" ? this : Control(row.parent);
        if (QWidget* control = parent ? MakeControl(parent, row) : nullptr) mControls[row.name] = control;
    }
    // A member stays null when its name has no control or the control is of another class; later
    // code uses most of these without a check, so the table's names and kinds must agree with
    // these members.
    auto find = [this]<typename T>(T*& member, const char* name) { member = qobject_cast<T*>(Control(name)); };
    find(mCBoxAutoSaveBeforeRun, "CBoxAutoSaveBeforeRun");
    find(mCBoxAutoSaveRegular, "CBoxAutoSaveRegular");
    find(mCBoxBreakAtStart, "CBoxBreakAtStart");
    find(mCBoxConvert98, "CBoxConvert98");
    find(mCBoxShowSplash, "CBoxShowSplash");
    find(mCBoxSpeedControl, "CBoxSpeedControl");
    find(mCBoxOldListings, "CBoxOldListings");
    find(mCBoxWordWrap, "CBoxWordWrap");
    find(mMFieldCompatiMode, "MFieldCompatiMode");
    find(mMFieldDebugWinFontFamily, "MFieldDebugWinFontFamily");
    find(mMFieldDefaultEncoding, "MFieldDefaultEncoding");
    find(mMFieldMainWinFontFamily, "MFieldMainWinFontFamily");
    find(mMFieldMidiOut, "MFieldMidiOut");
    find(mMFieldRunWinFontFamily, "MFieldRunWinFontFamily");
    find(mSliderSpeedControl, "SliderSpeedControl");
    find(mStrViewAutoSaveInterval, "StrViewAutoSaveInterval");
    find(mStrViewSpeedControl, "StrViewSpeedControl");
    find(mTxtCtrlAutoSaveInterval, "TxtCtrlAutoSaveInterval");
    find(mTxtCtrlDebugWinFontSize, "TxtCtrlDebugWinFontSize");
    find(mTxtCtrlMainWinFontSize, "TxtCtrlMainWinFontSize");
    find(mTxtCtrlMidiLatency, "TxtCtrlMidiLatency");
    find(mTxtCtrlRunWinFontSize, "TxtCtrlRunWinFontSize");
    find(mTxtCtrlSpeedControl, "TxtCtrlSpeedControl");
    find(mTxtCtrlSsgVolume, "TxtCtrlSsgVolume");
    find(mTxtCtrlPrinterFolder, "TxtCtrlPrinterFolder");

    // The slider's own label and the labels of its ends sit inside its frame, above
    // and below the groove, and let the mouse through to it. The slider draws its tick
    // marks at the top and bottom edges of its own rectangle: it keeps the band between
    // the labels, so that no mark crosses their texts.
    QWidget* etc = mSliderSpeedControl->parentWidget();
    // The layout frame, taken before the slider shrinks below, since the labels are placed from
    // its edges. With 14-pixel bands at top and bottom, a frame starting at y 85 leaves the
    // groove's rectangle starting at 99, and the bottom labels end where the frame does.
    const QRect slider = mSliderSpeedControl->geometry();
    auto sliderText = [etc](const char* name, Qt::Alignment alignment) {
        auto* label = new QLabel(etc);
        label->setObjectName(QString::fromUtf8(name));
        label->setAlignment(alignment);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    mSliderLabel = sliderText("SliderSpeedControlLabel", Qt::AlignLeft | Qt::AlignTop);
    mSliderLabel->setGeometry(slider.left(), slider.top(), slider.width(), 14);
    mSliderMinLabel = sliderText("SliderSpeedControlMinLabel", Qt::AlignLeft | Qt::AlignBottom);
    mSliderMinLabel->setGeometry(slider.left(), slider.bottom() - 13, slider.width() / 2, 14);
    mSliderMaxLabel = sliderText("SliderSpeedControlMaxLabel", Qt::AlignRight | Qt::AlignBottom);
    mSliderMaxLabel->setGeometry(slider.left() + slider.width() / 2, slider.bottom() - 13, slider.width() / 2, 14);
    // Must come after the labels are placed, since they were measured from the unshrunk rectangle.
    mSliderSpeedControl->setGeometry(slider.adjusted(0, 14, 0, -14));

    mTabView->setCurrentIndex(0);
    // OK is the default button, so Return clicks it; the Button case turns autoDefault off so that
    // focusing another button does not take that role.
    auto* ok = qobject_cast<QPushButton*>(Control("ButtonOK"));
    if (ok) ok->setDefault(true);
}

QWidget* TPrefsView::MakeControl(QWidget* parent, const PrefsControlRow& row)
{
    const QString name = QString::fromUtf8(row.name);
    const uint32_t what = row.what;
    QWidget* control = nullptr;
    QLabel* label = nullptr;
    switch (row.kind) {
    case PrefsControlKind::Page: {
        // The page is parented by the tab widget, not by `parent`; its tab text stays empty until
        // SetViewLabel finds the page by indexOf.
        auto* page = new QWidget;
        mTabView->addTab(page, QString());
        control = page;
        break;
    }
    case PrefsControlKind::Box: control = new QGroupBox(parent); break;
    case PrefsControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        QObject::connect(box, &QCheckBox::clicked, this, [this, what] { Invoke(Message(what)); });
        control = box;
        break;
    }
    case PrefsControlKind::TextControl: {
        auto* field = new QLineEdit(parent);
        // Kept on the field so that SetTxtCtrlText can send the same message when the text it sets
        // equals what is shown.
        field->setProperty(kFieldMessageProperty, what);
        QObject::connect(field, &QLineEdit::textChanged, this, [this, what] { Invoke(Message(what)); });
        label = new QLabel(parent);
        control = field;
        break;
    }
    case PrefsControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        // The starting value 10 only holds until UpdateSliderSpeedControl sets the position from
        // the stored interval.
        slider->setRange(kMinSpeedPosition, kMaxSpeedPosition);
        slider->setValue(10);
        slider->setSingleStep(1);
        slider->setPageStep(9);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(9);  // six marks: 1, 10, 19, 28, 37 and 46
        QObject::connect(slider, &QSlider::valueChanged, this, [this, slider] {
            // Moves that are not part of a drag (keys, clicks on the groove) send at once. During
            // a drag a move sends when 20 ms have passed since the last send; otherwise it arms
            // the timer for the rest, once. Sent at 0 ms, a move at 5 ms starts a 15 ms timer,
            // moves at 8 and 12 ms pass, and the timer sends the slider's value at 20 ms.
            if (!slider->isSliderDown()) {
                Invoke(Message(prefs_msg::SpeedSliderMoved));
            } else if (!mSliderSent.isValid() || mSliderSent.elapsed() >= kSliderIntervalMs) {
                mSliderPending.stop();
                mSliderSent.restart();
                Invoke(Message(prefs_msg::SpeedSliderMoved));
            } else if (!mSliderPending.isActive()) {
                mSliderPending.start(static_cast<int>(kSliderIntervalMs - mSliderSent.elapsed()));
            }
        });
        QObject::connect(slider, &QSlider::sliderReleased, this, [this] {
            // Release cancels any pending send and reports the final position at once, so the last
            // value is stored even when the drag ended within 20 ms of a send.
            mSliderPending.stop();
            Invoke(Message(prefs_msg::SpeedSliderMoved));
        });
        control = slider;
        break;
    }
    case PrefsControlKind::StringView: control = new QLabel(parent); break;
    case PrefsControlKind::MenuField: {
        auto* field = new QComboBox(parent);
        field->setPlaceholderText(QString::fromStdString(platform::get_string("Select...")));
        // activated comes only from the user, so setCurrentIndex in the update methods sends
        // nothing. The int32 goes under the field name stored with the item: "Encoding" or
        // "CompatiMode" for the lists fill_menu builds.
        QObject::connect(field, &QComboBox::activated, this, [this, field, what](int index) {
            Message message(what);
            const QString itemField = field->itemData(index, kItemFieldRole).toString();
            if (!itemField.isEmpty())
                message.AddInt32(itemField.toStdString(), field->itemData(index, kItemValueRole).toInt());
            Invoke(message);
        });
        label = new QLabel(parent);
        control = field;
        break;
    }
    case PrefsControlKind::PortsField: {
        auto* field = new QToolButton(parent);
        // A click anywhere on the button opens the menu; the menu starts empty and
        // SetMFieldMidiOut fills it.
        field->setPopupMode(QToolButton::InstantPopup);
        field->setToolButtonStyle(Qt::ToolButtonTextOnly);
        field->setMenu(new QMenu(field));
        label = new QLabel(parent);
        control = field;
        break;
    }
    case PrefsControlKind::PathField: {
        auto* field = new QLineEdit(parent);
        field->setReadOnly(true);
        label = new QLabel(parent);
        control = field;
        break;
    }
    case PrefsControlKind::Button: {
        auto* button = new QPushButton(parent);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, this, [this, what] { Invoke(Message(what)); });
        control = button;
        break;
    }
    }
    // Every control gets its row's name, by which Control and the label table find it; its label
    // gets the name plus "Label", which the placing methods search for.
    control->setObjectName(name);
    if (label) {
        label->setObjectName(name + QStringLiteral("Label"));
        label->setBuddy(control);
        place_labelled_field(label, control, row.frame, row.divider);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (row.kind != PrefsControlKind::Page) {
        control->setGeometry(to_qrect(row.frame));
    }
    // Every number field shows its text right-aligned.
    if (auto* field = qobject_cast<QLineEdit*>(control); field && row.kind == PrefsControlKind::TextControl)
        field->setAlignment(Qt::AlignRight);
    return control;
}

QWidget* TPrefsView::Control(const char* name) const
{
    auto it = mControls.find(name);
    return it == mControls.end() ? nullptr : it->second;
}

QMenu* TPrefsView::MidiOutMenu() const
{
    return mMFieldMidiOut ? mMFieldMidiOut->menu() : nullptr;
}

void TPrefsView::Invoke(const Message& message)
{
    // Every control's message goes through a messenger to this view, so it is handled in
    // MessageReceived like any other message.
    platform::Messenger(this).SendMessage(message);
}

void TPrefsView::AttachedToWindow()
{
    // The spy filters pass language-change and IAP-change notices seen by the window on to this
    // view. Labels come before values: SetViewLabel moves and widens the controls, and
    // UpdateCompos then shows gPrefs in them.
    Window()->AddCommonFilter(new TSpyFilter(platform::kLanguageChangedMessage, platform::Messenger(this)));
    Window()->AddCommonFilter(new TSpyFilter(kIAPChangedMessage, platform::Messenger(this)));
    SetViewLabel();
    UpdateCompos();
}

void TPrefsView::SetDelaySender(platform::bigtime_t delay)
{
    // The relay joins the window's looper only once; the delay sender then sends its delayed
    // notices to the relay after `delay`.
    if (TBasicWindow* window = Window(); window && !mRelay->GetLooper()) window->AddHandler(mRelay.get());
    mDelaySender->SetTarget(platform::Messenger(mRelay.get()));
    mDelaySender->SetDelay(delay);
}

// --- labels ---

void TPrefsView::SetViewLabel()
{
    // The format decides how merge_accelerator_key joins a letter to its text; it is read once for
    // the whole pass.
    const std::string format = current_accelerator_format();
    for (int i = 0; i < kPrefsLabelCount; ++i) {
        const PrefsLabelRow& row = kPrefsLabels[i];
        QWidget* control = Control(row.name);
        if (!control) continue;
        const std::string text = platform::get_string(row.key);
        const std::string label = row.letter ? merge_accelerator_key(format, row.letter, text) : text;
        // A page's row sets its tab's text, with ampersands doubled, and skips the fitting below.
        if (int tab = mTabView->indexOf(control); tab >= 0) {
            mTabView->setTabText(tab, plain_text(label));
            continue;
        }
        // The MIDI OUT field sets both its own label and its buddy label's text; the field's shown
        // text is rewritten by UpdateMFieldMidiOut at the end.
        if (control == mMFieldMidiOut) {
            // The menu field keeps showing its marks; the label goes beside it.
            set_control_label(control, label);
            if (auto* buddy = findChild<QLabel*>(QStringLiteral("MFieldMidiOutLabel")))
                buddy->setText(plain_text(label));
        } else {
            set_control_label(control, label);
        }
        // Fitting runs right after each label is set, since it measures the new text.
        switch (row.fit) {
        case PrefsFit::CheckBox: adjust_cbox_width(qobject_cast<QCheckBox*>(control)); break;
        case PrefsFit::Divider:
            adjust_mfield_divider(control);
            widen_to_contents(qobject_cast<QComboBox*>(control));
            break;
        case PrefsFit::Unit: adjust_str_view_width(qobject_cast<QLabel*>(control)); break;
        case PrefsFit::None: keep_label_whole(control); break;
        }
        // The interval row moves as soon as the check box is fitted; the unit's row comes later in
        // the table, so the unit label's width is set after it was moved.
        if (control == mCBoxAutoSaveRegular) PlaceAutoSaveRow();
    }
    // These run after every row, once all dividers have moved: the font rows line up on the widest
    // label, and the printer row is laid out from its buttons' new widths.
    AlignFontFamilyRows();
    PlacePrinterFolderRow();
    mSliderLabel->setText(QString::fromStdString(platform::get_string(kPrefsSliderLabelKey)));
    mSliderMinLabel->setText(QString::fromStdString(platform::get_string(kPrefsSliderMinKey)));
    mSliderMaxLabel->setText(QString::fromStdString(platform::get_string(kPrefsSliderMaxKey)));
    UpdateMFieldMidiOut();
}

// The interval field follows the fitted "Save every" check box, and its unit follows
// the field, centred on it.
void TPrefsView::PlaceAutoSaveRow()
{
    QLineEdit* field = mTxtCtrlAutoSaveInterval;
    auto* label = findChild<QLabel*>(QStringLiteral("TxtCtrlAutoSaveIntervalLabel"));
    if (!field || !label) return;
    const QRect box = mCBoxAutoSaveRegular->geometry();
    const int dx = box.left() + box.width() - label->x();
    const int dy = box.top() - label->y();
    label->move(label->pos() + QPoint(dx, dy));
    field->move(field->pos() + QPoint(dx, dy));
    QLabel* unit = mStrViewAutoSaveInterval;
    unit->move(field->geometry().right() + 10, field->y() + (field->height() - unit->height()) / 2);
}

// The printer folder's label and buttons share a row, the buttons growing to the left
// to show their labels whole, the right one keeping its right edge; the folder's
// path has the row below to itself, wide enough for the paths the folder usually has.
void TPrefsView::PlacePrinterFolderRow()
{
    // The buttons are laid out right to left from the right edge of "Use Default" in the table.
    // Each is at least its layout width and grows left to its size hint. The next one ends 5
    // pixels before it, the extra 1 because QRect's right() is inclusive. A missing button stops
    // the layout.
    int right = layout_frame("ButtonPrinterDefault").right();
    for (const char* name : {"ButtonPrinterDefault", "ButtonPrinterChoose"}) {
        QWidget* button = Control(name);
        if (!button) return;
        const QRect frame = layout_frame(name);
        const int width = std::max(frame.width(), button->sizeHint().width());
        button->setGeometry(right - width + 1, frame.top(), width, frame.height());
        right = button->x() - 5 - 1;
    }
    auto* label = findChild<QLabel*>(QStringLiteral("TxtCtrlPrinterFolderLabel"));
    if (!label) return;
    const QRect row = layout_frame("ButtonPrinterChoose");
    const QRect field = layout_frame("TxtCtrlPrinterFolder");
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label starts at the field's left, on the buttons' row, and is no wider than its text nor
    // than the room up to the gap before "Choose...".
    label->setGeometry(field.left(), row.top(), std::min(label->sizeHint().width(), right - field.left() + 1),
                       row.height());
    // The path field keeps its table frame, on the row below, whatever the buttons did.
    mTxtCtrlPrinterFolder->setGeometry(field);
}

// The three font rows: the lists begin at one edge, after the widest of their labels.
void TPrefsView::AlignFontFamilyRows()
{
    // Takes the rightmost list start after the dividers moved: starts of 110, 125 and 118 give
    // 125. Each label then reaches that edge and each list starts there, keeping its right edge,
    // since setLeft moves only the left side.
    int left = 0;
    for (QComboBox* field : {mMFieldMainWinFontFamily, mMFieldRunWinFontFamily, mMFieldDebugWinFontFamily})
        left = std::max(left, field->x());
    for (QComboBox* field : {mMFieldMainWinFontFamily, mMFieldRunWinFontFamily, mMFieldDebugWinFontFamily}) {
        auto* label = findChild<QLabel*>(field->objectName() + QStringLiteral("Label"));
        if (label) label->resize(left - label->x(), label->height());
        QRect frame = field->geometry();
        frame.setLeft(left);
        field->setGeometry(frame);
    }
}

void TPrefsView::LanguageChanged()
{
    SetViewLabel();
    mTabView->update();
}

void TPrefsView::IAPChanged(Message* notice)
{
    std::string item;
    // Only a notice naming "AccKeyFormat2" as its source item relabels; others are ignored.
    if (notice->FindString("IAP:SrcIAPItem", &item) == platform::kOk && item == "AccKeyFormat2") SetViewLabel();
}

void TPrefsView::ShortCutDown(int32_t rawChar, int32_t key)
{
    // F1 clicks Help and Escape clicks Cancel before any tab letter is tried; a key that is
    // neither goes to the base view.
    if (rawChar == platform::kFunctionKeyChar && key == platform::kF1Key) {
        click_button(qobject_cast<QPushButton*>(Control("ButtonHelp")));
    } else if (rawChar == platform::kEscapeChar) {
        click_button(qobject_cast<QPushButton*>(Control("ButtonCancel")));
    } else if (const int tab = TabOfShortCut(rawChar); tab >= 0) {
        mTabView->setCurrentIndex(tab);
    } else {
        TDialogView::ShortCutDown(rawChar, key);
    }
}

// The page whose tab shows `rawChar` as its letter, or -1.
int TPrefsView::TabOfShortCut(int32_t rawChar) const
{
    // Only ASCII characters are matched, lowercased, against the letter short_cut_from_label reads
    // from each tab's text; the first tab that matches wins.
    if (rawChar <= 0 || rawChar >= 0x80) return -1;
    const char letter = static_cast<char>(std::tolower(rawChar));
    for (int tab = 0; tab < mTabView->count(); ++tab)
        if (short_cut_from_label(mTabView->tabText(tab).toStdString()) == letter) return tab;
    return -1;
}

// --- menus ---

void TPrefsView::SetMFieldFont()
{
    // Injected services take the place of the system's family list and pitch test. The families,
    // and which of them are fixed-pitch, are read once, here, and kept for every later refill.
    const QStringList families = mServices.fontFamilies ? mServices.fontFamilies() : QFontDatabase::families();
    const std::function<bool(const QString&)> fixedPitch =
        mServices.fixedPitch ? mServices.fixedPitch : draws_half_widths_alike;
    mFontFamilies.clear();
    mFixedPitchFamilies.clear();
    for (const QString& family : families) {
        mFontFamilies.push_back(family.toStdString());
        if (fixedPitch(family)) mFixedPitchFamilies.insert(family.toStdString());
    }
    // The lists start with no family in use; UpdateCompos refills each with the stored family and
    // marks it.
    for (QComboBox* field : {mMFieldMainWinFontFamily, mMFieldRunWinFontFamily, mMFieldDebugWinFontFamily})
        FillMFieldFontFamily(field, std::string());
}

// The list offers the fixed-pitch families and `family`, the one in use.
void TPrefsView::FillMFieldFontFamily(QComboBox* field, const std::string& family)
{
    // A family counts as fixed-pitch when it was found so at construction; font_family_choices
    // adds the family in use besides.
    const auto fixedPitch = [this](const std::string& name) { return mFixedPitchFamilies.count(name) > 0; };
    field->clear();
    for (const std::string& choice : font_family_choices(mFontFamilies, fixedPitch, family))
        field->addItem(QString::fromStdString(choice));
    field->setCurrentIndex(-1);
}

namespace {

void fill_menu(QComboBox* field, const MenuItemRow* items, size_t count, const char* itemField)
{
    // Separators take the next index like any item but get no role data, so UpdateMFieldByIndex
    // never marks one.
    delete_mfield_mitems(field);
    for (size_t i = 0; i < count; ++i) {
        if (!items[i].key) {
            field->insertSeparator(field->count());
            continue;
        }
        field->addItem(QString::fromStdString(platform::get_string(items[i].key)));
        field->setItemData(field->count() - 1, items[i].value, kItemValueRole);
        field->setItemData(field->count() - 1, QString::fromUtf8(itemField), kItemFieldRole);
    }
    field->setCurrentIndex(-1);
}

}  // namespace

void TPrefsView::SetMFieldDefaultEncoding()
{
    fill_menu(mMFieldDefaultEncoding, kEncodingItems, std::size(kEncodingItems), "Encoding");
}

void TPrefsView::SetMFieldCompatiMode()
{
    fill_menu(mMFieldCompatiMode, kCompatModeItems, std::size(kCompatModeItems), "CompatiMode");
}

void TPrefsView::SetMFieldMidiOut()
{
    QMenu* menu = MidiOutMenu();
    delete_mfield_mitems(mMFieldMidiOut);
    // Each consumer with an id of 0 or more and a name other than the anonymous one becomes a
    // checkable item, holding its name as data and its id as a property; choosing it sends
    // MidiOutChosen with the id under "be:id".
    if (mServices.roster) {
        for (const platform::MidiConsumer& consumer : mServices.roster->Consumers()) {
            if (consumer.id < 0 || consumer.name == kAnonymousConsumer) continue;
            QAction* item = menu->addAction(plain_text(consumer.name));
            item->setCheckable(true);
            item->setData(QString::fromStdString(consumer.name));
            item->setProperty(kConsumerIdProperty, consumer.id);
            const int32_t id = consumer.id;
            QObject::connect(item, &QAction::triggered, this, [this, id] {
                Message message(prefs_msg::MidiOutChosen);
                message.AddInt32("be:id", id);
                Invoke(message);
            });
        }
    }
    // An empty menu would not open at all: it says why there is nothing to choose.
    if (menu->actions().isEmpty()) {
        // A producer id of 0 or more means a sequencer is there with nothing to connect to, and
        // the note says so. The note is disabled, so it never sends.
        const bool sequencer = mServices.roster && mServices.roster->ProducerId() >= 0;
        QAction* note = menu->addAction(plain_text(platform::get_string(
            sequencer ? "No MIDI ports to connect to" : "No MIDI sequencer: there are no ports to connect to")));
        note->setEnabled(false);
    }
    UpdateMFieldMidiOut();
}

void TPrefsView::UpdateMFieldFontFamily(QComboBox* field, const std::string& family)
{
    // The list is refilled with `family` passed as the one in use.
    FillMFieldFontFamily(field, family);
    // A name cut to fit the preference still marks its family.
    int marked = -1;
    // The first item whose label equals the stored name, or fits to it, is marked.
    for (int i = 0; i < field->count() && marked < 0; ++i) {
        const std::string label = field->itemText(i).toStdString();
        if (label == family || fit_font_family(label) == family) marked = i;
    }
    // A family that is not installed: the windows draw with the fallback, or with
    // what the system gives for it when that is missing too. The field shows that
    // family, and nothing when it is not in the list.
    if (marked < 0) marked = field->findText(QString::fromLatin1(kFontFallbackFamily));
    // QFontInfo tells which family the system actually draws for the fallback name; when that is
    // not listed either, -1 leaves the placeholder.
    if (marked < 0) marked = field->findText(QFontInfo(QFont(QString::fromLatin1(kFontFallbackFamily))).family());
    field->setCurrentIndex(marked);
}

void TPrefsView::UpdateMFieldByIndex(QComboBox* field, int32_t index)
{
    // An index outside the list, or one on an item with no field role, marks nothing and shows the
    // placeholder.
    const bool isItem = index >= 0 && index < field->count() && !field->itemData(index, kItemFieldRole).isNull();
    field->setCurrentIndex(isItem ? index : -1);
}

// Several outputs may be connected: each is checked, and the field names them all,
// each name once.
void TPrefsView::UpdateMFieldMidiOut()
{
    // The state is read once per update, so every item is judged against the same connections.
    // "Synth" with two connected consumers checks both items but shows the name once; with nothing
    // marked the field shows "Ports...".
    const std::vector<std::string> outputs = gPrefs.MidiOutputs();
    const MidiOutState state(mServices.roster);
    QStringList marked;
    for (QAction* item : MidiOutMenu()->actions()) {
        if (!item->isCheckable()) continue;
        const std::string name = item->data().toString().toStdString();
        const bool on = state.Chosen(outputs, name, item->property(kConsumerIdProperty).toInt());
        item->setChecked(on);
        if (on && !marked.contains(QString::fromStdString(name))) marked << QString::fromStdString(name);
    }
    mMFieldMidiOut->setText(marked.isEmpty() ? plain_text(platform::get_string("Ports..."))
                                             : plain_text(marked.join(QStringLiteral(", ")).toStdString()));
}

// --- showing the values ---

// Setting a field's text counts as a change even when the text stays the same, so its
// handler always runs once on the shown text; QLineEdit says nothing in that case.
void TPrefsView::SetTxtCtrlText(QLineEdit* field, const std::string& text)
{
    // With signals blocked, as SliderSpeedControlChanged does, an equal text sends nothing;
    // setText on a blocked field sends nothing either.
    const QString shown = QString::fromStdString(text);
    if (field->text() == shown) {
        if (!field->signalsBlocked()) Invoke(Message(field->property(kFieldMessageProperty).toUInt()));
        return;
    }
    field->setText(shown);
}

std::string TPrefsView::FieldText(const QLineEdit* field) const
{
    return field->text().toStdString();
}

void TPrefsView::UpdateCompos()
{
    // Each text set here runs its edit handler once, which writes the shown value back through its
    // clamp and posts whatever notice that handler posts.
    UpdateMFieldFontFamily(mMFieldMainWinFontFamily, gPrefs.MainFontFamily());
    SetTxtCtrlText(mTxtCtrlMainWinFontSize, float_text(gPrefs.MainFontSize));
    UpdateMFieldFontFamily(mMFieldRunWinFontFamily, gPrefs.RunFontFamily());
    SetTxtCtrlText(mTxtCtrlRunWinFontSize, float_text(gPrefs.RunFontSize));
    UpdateMFieldFontFamily(mMFieldDebugWinFontFamily, gPrefs.DebugFontFamily());
    SetTxtCtrlText(mTxtCtrlDebugWinFontSize, float_text(gPrefs.DebugFontSize));

    // The encoding is marked before UpdateCBoxConvert98, which reads the marked index.
    UpdateMFieldByIndex(mMFieldDefaultEncoding, gPrefs.DefaultEncoding);
    UpdateCBoxConvert98();

    mCBoxWordWrap->setChecked(gPrefs.WordWrap);
    mCBoxAutoSaveRegular->setChecked(gPrefs.AutoSaveRegularly);
    SetTxtCtrlText(mTxtCtrlAutoSaveInterval, std::to_string(gPrefs.AutoSaveInterval.load()));
    mCBoxAutoSaveBeforeRun->setChecked(gPrefs.AutoSaveBeforeRun);
    // Runs after the check box is set, since the field's enabled state follows it.
    UpdateTxtCtrlAutoSaveInterval();

    UpdateMFieldMidiOut();

    // MidiDelay is kept in microseconds and shown in whole milliseconds: 20000 shows as 20.
    SetTxtCtrlText(mTxtCtrlMidiLatency, std::to_string(gPrefs.MidiDelay.load() / 1000));
    SetTxtCtrlText(mTxtCtrlSsgVolume, std::to_string(gPrefs.SoundVolume.load()));

    mCBoxShowSplash->setChecked(gPrefs.ShowSplash);
    mCBoxBreakAtStart->setChecked(gPrefs.BreakAtStart);
    mCBoxSpeedControl->setChecked(gPrefs.UseSpeedControl);
    mCBoxOldListings->setChecked(gPrefs.OldListings);
    UpdateTxtCtrlPrinterFolder();
    // Runs after the speed check box is set, since that box decides what the slider and field
    // enable.
    UpdateSpeedControlCompos();

    UpdateMFieldByIndex(mMFieldCompatiMode, gPrefs.CompatMode);
}

void TPrefsView::UpdateCBoxConvert98()
{
    // Enabled only for Auto Detect and JIS, and disabled with nothing marked (-1); its check mark
    // shows the stored value either way.
    const int marked = mMFieldDefaultEncoding->currentIndex();
    mCBoxConvert98->setEnabled(marked == kEncodingAutoIndex || marked == kEncodingJisIndex);
    mCBoxConvert98->setChecked(gPrefs.ConvertPC98Chars);
}

void TPrefsView::UpdateTxtCtrlAutoSaveInterval()
{
    mTxtCtrlAutoSaveInterval->setEnabled(mCBoxAutoSaveRegular->isChecked());
}

void TPrefsView::UpdateSpeedControlCompos()
{
    // The slider and field are enabled together; the unit label's colour is set by hand, black
    // when on and grey when off.
    const bool on = mCBoxSpeedControl->isChecked();
    mSliderSpeedControl->setEnabled(on);
    UpdateSliderSpeedControl();
    mTxtCtrlSpeedControl->setEnabled(on);
    SetTxtCtrlText(mTxtCtrlSpeedControl, std::to_string(gPrefs.SpeedControlInterval.load()));
    QPalette palette = mStrViewSpeedControl->palette();
    palette.setColor(QPalette::WindowText, on ? QColor(0, 0, 0) : QColor(128, 128, 128));
    mStrViewSpeedControl->setPalette(palette);
    mStrViewSpeedControl->update();
}

void TPrefsView::UpdateSliderSpeedControl()
{
    // Blocked so that setting the position does not send a SpeedSliderMoved, which would store the
    // interval back from the position.
    const QSignalBlocker quiet(mSliderSpeedControl);
    mSliderSpeedControl->setValue(speed_position_of_interval(gPrefs.SpeedControlInterval));
}

// The default folder's path while the preference names none. The field shows the
// end of a long path, where the folder's own name is, and the whole as its tip.
void TPrefsView::UpdateTxtCtrlPrinterFolder()
{
    const std::string stored = gPrefs.PrinterFolder();
    // An empty preference shows the default folder but leaves the preference empty; with the
    // cursor at the end, the field scrolls to the path's last part.
    const QString shown = QString::fromStdString(stored.empty() ? default_printer_folder() : stored);
    mTxtCtrlPrinterFolder->setText(shown);
    mTxtCtrlPrinterFolder->setCursorPosition(static_cast<int>(shown.size()));
    mTxtCtrlPrinterFolder->setToolTip(shown);
}

// --- edits ---

void TPrefsView::MessageReceived(Message* message)
{
    // The check boxes, lists and fields handled below without a NotifyPrefChange store only into
    // gPrefs: Convert98, Save before run, splash, break at start, compatibility mode, MIDI latency
    // and SSG volume.
    switch (message->what) {
    case prefs_msg::MainFontSizeEdited:
        FontSizeChanged(mTxtCtrlMainWinFontSize, gPrefs.MainFontSize, kPrefsMainFontChanged);
        break;
    case prefs_msg::RunFontSizeEdited:
        FontSizeChanged(mTxtCtrlRunWinFontSize, gPrefs.RunFontSize, kPrefsRunFontChanged);
        break;
    case prefs_msg::DebugFontSizeEdited:
        FontSizeChanged(mTxtCtrlDebugWinFontSize, gPrefs.DebugFontSize, kPrefsDebugFontChanged);
        break;
    case prefs_msg::MainFontFamilyChosen:
        FontFamilyChanged(mMFieldMainWinFontFamily, &TPrefs::SetMainFontFamily, kPrefsMainFontChanged);
        break;
    case prefs_msg::RunFontFamilyChosen:
        FontFamilyChanged(mMFieldRunWinFontFamily, &TPrefs::SetRunFontFamily, kPrefsRunFontChanged);
        break;
    case prefs_msg::DebugFontFamilyChosen:
        FontFamilyChanged(mMFieldDebugWinFontFamily, &TPrefs::SetDebugFontFamily, kPrefsDebugFontChanged);
        break;
    case prefs_msg::EncodingChosen: MFieldDefaultEncodingChanged(*message); break;
    case prefs_msg::CompatModeChosen: MFieldCompatiModeChanged(*message); break;
    case prefs_msg::Convert98Clicked: gPrefs.ConvertPC98Chars = mCBoxConvert98->isChecked(); break;
    case prefs_msg::AutoSaveBeforeRunClicked: gPrefs.AutoSaveBeforeRun = mCBoxAutoSaveBeforeRun->isChecked(); break;
    case prefs_msg::ShowSplashClicked: gPrefs.ShowSplash = mCBoxShowSplash->isChecked(); break;
    case prefs_msg::BreakAtStartClicked: gPrefs.BreakAtStart = mCBoxBreakAtStart->isChecked(); break;
    case prefs_msg::WordWrapClicked:
        gPrefs.WordWrap = mCBoxWordWrap->isChecked();
        NotifyPrefChange(kPrefsWordWrapChanged);
        break;
    case prefs_msg::AutoSaveRegularClicked:
        gPrefs.AutoSaveRegularly = mCBoxAutoSaveRegular->isChecked();
        UpdateTxtCtrlAutoSaveInterval();
        NotifyPrefChange(kPrefsAutoSaveChanged);
        break;
    case prefs_msg::AutoSaveIntervalEdited: TxtCtrlAutoSaveIntervalChanged(); break;
    case prefs_msg::MidiLatencyEdited: TxtCtrlMidiLatencyChanged(); break;
    case prefs_msg::SsgVolumeEdited: TxtCtrlSsgVolumeChanged(); break;
    case prefs_msg::SpeedControlClicked:
        gPrefs.UseSpeedControl = mCBoxSpeedControl->isChecked();
        UpdateSpeedControlCompos();
        NotifyPrefChange(kPrefsSpeedControlChanged);
        break;
    case prefs_msg::OldListingsClicked:
        gPrefs.OldListings = mCBoxOldListings->isChecked();
        NotifyPrefChange(kPrefsOldListingsChanged);
        break;
    case prefs_msg::PrinterChooseClicked: OpenPrinterFolderPanel(); break;
    // Use Default stores an empty folder, which the field shows as the default one.
    case prefs_msg::PrinterDefaultClicked: SetPrinterFolder(std::string()); break;
    case prefs_msg::PrinterFolderChosen: {
        std::string folder;
        if (message->FindString("Folder", &folder) == platform::kOk && !folder.empty()) SetPrinterFolder(folder);
        break;
    }
    case prefs_msg::SpeedSliderMoved: SliderSpeedControlChanged(); break;
    case prefs_msg::SpeedIntervalEdited: TxtCtrlSpeedControlChanged(); break;
    case prefs_msg::MidiOutChosen: MFieldMidiOutChanged(*message); break;
    case kRecreateMenuMidiOutRqtd: RecreateMenuMidiOutRqtd(); break;
    case kUpdateMenuMidiOutRqtd: UpdateMenuMidiOutRqtd(); break;
    case kOkMessage: ButtonOKClicked(); break;
    case kCancelMessage: ButtonCancelClicked(); break;
    case kDefaultsMessage: ButtonDefaultsClicked(); break;
    case kHelpMessage: ButtonHelpClicked(); break;
    default: TDialogView::MessageReceived(message); break;
    }
}

void TPrefsView::FontFamilyChanged(QComboBox* field, void (TPrefs::*set)(std::string_view), uint32_t notice)
{
    // With no item marked there is no family to store, so nothing changes and no notice goes.
    if (field->currentIndex() < 0) return;
    (gPrefs.*set)(field->currentText().toStdString());
    NotifyPrefChange(notice);
}

// A text without a number, or that reads as not-a-number (which the clamp would let
// through), stores nothing: the size stays as it was.
void TPrefsView::FontSizeChanged(QLineEdit* field, platform::CopyableAtomic<float>& size, uint32_t notice)
{
    // Worked: "12.5" stores 12.5, "80" stores 50 and "3" stores 5. The notice goes through the
    // delay sender, not straight to the sink.
    const std::optional<double> value = read_decimal_real(FieldText(field));
    if (!value) return;
    size = static_cast<float>(std::clamp(*value, 5.0, 50.0));
    NotifyPrefChange(notice, true);
}

void TPrefsView::MFieldDefaultEncodingChanged(const Message& message)
{
    int32_t encoding = 0;
    // Nothing is stored when no item is marked or the message lacks the field; the Convert98 box
    // is updated either way.
    if (mMFieldDefaultEncoding->currentIndex() >= 0 && message.FindInt32("Encoding", &encoding) == platform::kOk) {
        gPrefs.DefaultEncoding = encoding;
        NotifyPrefChange(kPrefsDefaultEncodingChanged);
    }
    UpdateCBoxConvert98();
}

void TPrefsView::MFieldCompatiModeChanged(const Message& message)
{
    int32_t mode = 0;
    if (mMFieldCompatiMode->currentIndex() >= 0 && message.FindInt32("CompatiMode", &mode) == platform::kOk)
        gPrefs.CompatMode = mode;
}

void TPrefsView::TxtCtrlAutoSaveIntervalChanged()
{
    // Worked: "0" stores 1 and "150" stores 99; the stored value is clamped, while the field keeps
    // the text as typed.
    gPrefs.AutoSaveInterval = std::clamp(read_decimal_integer(FieldText(mTxtCtrlAutoSaveInterval)), 1, 99);
    NotifyPrefChange(kPrefsAutoSaveChanged);
}

void TPrefsView::TxtCtrlMidiLatencyChanged()
{
    // Milliseconds become microseconds in 64 bits before the clamp to 0 to 3 seconds: "250" stores
    // 250000, and "5000" stores 3000000. No notice is posted.
    const int64_t micros = int64_t{read_decimal_integer(FieldText(mTxtCtrlMidiLatency))} * 1000;
    gPrefs.MidiDelay = std::clamp<int64_t>(micros, 0, 3000000);
}

void TPrefsView::TxtCtrlSsgVolumeChanged()
{
    // A percentage clamped to 0 to 200, stored without a notice.
    gPrefs.SoundVolume = std::clamp(read_decimal_integer(FieldText(mTxtCtrlSsgVolume)), 0, 200);
}

// The field shows the new interval without answering with a 'tscc' of its own.
void TPrefsView::SliderSpeedControlChanged()
{
    gPrefs.SpeedControlInterval = speed_interval_of_position(mSliderSpeedControl->value());
    // Blocking the field keeps its textChanged from sending SpeedIntervalEdited, which would store
    // the interval again and move the slider.
    const QSignalBlocker quiet(mTxtCtrlSpeedControl);
    SetTxtCtrlText(mTxtCtrlSpeedControl, std::to_string(gPrefs.SpeedControlInterval.load()));
}

void TPrefsView::TxtCtrlSpeedControlChanged()
{
    const int64_t interval = read_decimal_integer(FieldText(mTxtCtrlSpeedControl));
    // Clamped to the speed range; the slider then moves quietly to the matching position.
    gPrefs.SpeedControlInterval = std::clamp(interval, kMinSpeedInterval, kMaxSpeedInterval);
    UpdateSliderSpeedControl();
}

// A chosen output that is checked leaves the list, one that is not joins it at the
// end. A name stays in the list while another consumer of that name is connected.
void TPrefsView::MFieldMidiOutChanged(const Message& message)
{
    int32_t id = -1;
    // A message without an id, a missing roster, or an id the roster no longer lists changes
    // nothing.
    if (message.FindInt32("be:id", &id) != platform::kOk || !mServices.roster) return;
    const MidiOutState state(mServices.roster);
    auto consumer =
        std::find_if(state.consumers.begin(), state.consumers.end(), [id](const auto& c) { return c.id == id; });
    if (consumer == state.consumers.end()) return;
    const std::string& name = consumer->name;
    bool removed = false;
    // Worked: outputs {"Synth"}, with consumer 5 named Synth and chosen. If consumer 7 of that
    // name is connected, the list stays; otherwise every "Synth" is erased and the notice says
    // removed. With consumer 5 not chosen, an absent Synth is appended; if Synth is listed because
    // another consumer is connected, nothing changes.
    gPrefs.ChangeMidiOutputs([&](std::vector<std::string>& outputs) {
        if (state.Chosen(outputs, name, id)) {
            if (state.OtherConnected(name, id)) return;
            std::erase(outputs, name);
            removed = true;
        } else if (std::find(outputs.begin(), outputs.end(), name) == outputs.end()) {
            outputs.push_back(name);
        }
    });
    UpdateMFieldMidiOut();
    // The notice goes at once, with the id and whether the name left the list.
    Message notice(kPrefMidiOutChanged);
    notice.AddInt32("be:id", id);
    notice.AddBool("MODis", removed);
    NotifyPrefChange(notice, false);
}

// A connection made outside the dialog is not one that Cancel takes back.
void TPrefsView::UpdateMenuMidiOutRqtd()
{
    // Copying the current outputs into the snapshot keeps Cancel from undoing them.
    mSnapshot.SetMidiOutputs(gPrefs.MidiOutputs());
    UpdateMFieldMidiOut();
}

void TPrefsView::RecreateMenuMidiOutRqtd()
{
    // Like UpdateMenuMidiOutRqtd, but the menu's items are also rebuilt from the roster.
    mSnapshot.SetMidiOutputs(gPrefs.MidiOutputs());
    SetMFieldMidiOut();
}

// Opens at the folder shown, or at the nearest folder above it that exists (the
// default folder is made only when a run first prints).
void TPrefsView::OpenPrinterFolderPanel()
{
    // The panel is made once and reused; its texts are set on each opening, so a language change
    // shows.
    if (mPrinterFolderPanel == nullptr) {
        mPrinterFolderPanel = new QFileDialog(this);
        mPrinterFolderPanel->setObjectName(QStringLiteral("PrinterFolderPanel"));
        mPrinterFolderPanel->setFileMode(QFileDialog::Directory);
        mPrinterFolderPanel->setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog, so that its title and button carry our texts.
        mPrinterFolderPanel->setOption(QFileDialog::DontUseNativeDialog);
        mPrinterFolderPanel->setAcceptMode(QFileDialog::AcceptOpen);
        // Cancel or OK of the dialog cannot come while a folder is being chosen.
        mPrinterFolderPanel->setWindowModality(Qt::WindowModal);
        QObject::connect(mPrinterFolderPanel, &QFileDialog::fileSelected, this, [this](const QString& folder) {
            Message chosen(prefs_msg::PrinterFolderChosen);
            chosen.AddString("Folder", folder.toStdString());
            Invoke(chosen);
        });
        give_keys_back_when_panel_closes(mPrinterFolderPanel);
    }
    mPrinterFolderPanel->setWindowTitle(QString::fromStdString(platform::get_string("Kivo-BASIC: Printer Folder")));
    mPrinterFolderPanel->setLabelText(QFileDialog::Accept, QString::fromStdString(platform::get_string("Choose")));
    QString start = mTxtCtrlPrinterFolder->text();
    // Walks up until a folder exists: "/a/b/c" with only "/a" present tries "/a/b", then "/a". The
    // root's parent is itself, which ends the walk, and a start that never reaches a folder opens
    // the home folder.
    while (!QFileInfo(start).isDir()) {
        const QString up = QFileInfo(start).path();
        if (up == start) break;
        start = up;
    }
    mPrinterFolderPanel->setDirectory(QFileInfo(start).isDir() ? start : QDir::homePath());
    show_file_panel(mPrinterFolderPanel);
}

void TPrefsView::SetPrinterFolder(const std::string& folder)
{
    // The same folder as stored changes nothing and posts no notice; an empty folder means the
    // default.
    if (gPrefs.PrinterFolder() == folder) return;
    gPrefs.SetPrinterFolder(folder);
    UpdateTxtCtrlPrinterFolder();
    NotifyPrefChange(kPrefsPrinterFolderChanged);
}

// --- buttons ---

namespace {

// The preferences as their file keeps them.
std::string archived_prefs(const TPrefs& prefs)
{
    Message archive;
    std::string bytes;
    // A failing archive or flatten gives an empty string.
    if (prefs.Archive(&archive, true) != platform::kOk || archive.Flatten(&bytes) != platform::kOk) return {};
    return bytes;
}

}  // namespace

void TPrefsView::ButtonOKClicked()
{
    if (TBasicWindow* window = Window(); window && !window->IsHidden()) window->Hide();
    // OK without a change writes nothing: the file stays as it was, with a family that is
    // not installed here, say, which the dialog showed as the fallback.
    const bool changed = archived_prefs(gPrefs) != archived_prefs(mSnapshot) || archived_prefs(gPrefs).empty();
    mSnapshot = gPrefs;
    // A failed save is not reported here: the settings layer reports it.
    if (changed) gPrefs.SaveToFile();
    // The confirmation notice goes whether or not anything was saved.
    NotifyPrefChange(kPrefsConfirmed);
}

void TPrefsView::ButtonCancelClicked()
{
    // The preferences as they were before Cancel are kept to compare with the snapshot: only the
    // groups that differ post a notice, and the controls then show the restored values.
    const TPrefs before = gPrefs;
    if (TBasicWindow* window = Window(); window && !window->IsHidden()) window->Hide();
    gPrefs = mSnapshot;
    NotifyPrefDiffe(before, gPrefs);
    UpdateCompos();
}

void TPrefsView::ButtonDefaultsClicked()
{
    const TPrefs before = gPrefs;
    // Defaults replace gPrefs but are not saved: OK saves them, and Cancel returns to the
    // snapshot.
    gPrefs = TPrefs();
    NotifyPrefDiffe(before, gPrefs);
    UpdateCompos();
}

void TPrefsView::ButtonHelpClicked()
{
    // Help goes out as a notice to the sink, like the preference notices.
    NotifyPrefChange(kHelpMessage);
}

// --- notices ---

void TPrefsView::NotifyPrefChange(const Message& notice, bool delayed)
{
    // Delayed notices go to the delay sender, whose target is the relay; others go straight to the
    // sink, and are dropped when there is none.
    if (delayed) {
        mDelaySender->SendMessage(&notice);
    } else if (mServices.sink) {
        mServices.sink->Post(notice);
    }
}

void TPrefsView::NotifyPrefChange(uint32_t what, bool delayed)
{
    NotifyPrefChange(Message(what), delayed);
}

void TPrefsView::NotifyPrefDiffe(const TPrefs& before, const TPrefs& after)
{
    auto fontDiffers = [](const std::string& a, const std::string& b, float sizeA, float sizeB) {
        return a != b || sizeA != sizeB;
    };
    // The entries pair by position with the notices below, so both arrays must keep the same
    // order. Preferences not listed, such as the splash or the SSG volume, post nothing here.
    // Worked: a Cancel after only word wrap changed posts kPrefsWordWrapChanged alone.
    const bool differs[] = {
        fontDiffers(before.MainFontFamily(), after.MainFontFamily(), before.MainFontSize, after.MainFontSize),
        fontDiffers(before.RunFontFamily(), after.RunFontFamily(), before.RunFontSize, after.RunFontSize),
        fontDiffers(before.DebugFontFamily(), after.DebugFontFamily(), before.DebugFontSize, after.DebugFontSize),
        before.DefaultEncoding.load() != after.DefaultEncoding.load(),
        before.WordWrap.load() != after.WordWrap.load(),
        before.MidiOutputs() != after.MidiOutputs(),
        before.UseSpeedControl.load() != after.UseSpeedControl.load(),
        before.OldListings.load() != after.OldListings.load(),
        before.PrinterFolder() != after.PrinterFolder(),
    };
    const uint32_t notices[] = {kPrefsMainFontChanged,        kPrefsRunFontChanged,     kPrefsDebugFontChanged,
                                kPrefsDefaultEncodingChanged, kPrefsWordWrapChanged,    kPrefMidiOutChanged,
                                kPrefsSpeedControlChanged,    kPrefsOldListingsChanged, kPrefsPrinterFolderChanged};
    for (size_t i = 0; i < std::size(notices); ++i)
        if (differs[i]) NotifyPrefChange(notices[i]);
}
