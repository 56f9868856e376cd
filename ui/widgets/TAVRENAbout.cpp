/*
 * Builds the About box from three parts. TTAVRENAboutWindow holds one view (a TSimpleAboutView by
 * default), takes its size and passes the name, version, translator template and prefs on to it.
 * TSimpleAboutView places a TAppInfoView as its child with an OK button centred below it; OK,
 * Cancel and Escape all end in ButtonOKClicked, which only hides the window. TAppInfoView stores
 * the raw locale keys it is given and looks them up each time it fills its labels, so a language
 * change can refill them in the new language.
 */
#include "ui/widgets/TAVRENAbout.h"

#include <QPainter>

#include "platform/Locale.h"
#include "platform/SystemMessages.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/AppIcons.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/guibase/SpyFilter.h"

namespace {

// A centred label named `name`, placed at `frame` and owned by `parent`.
QLabel* centred_line(QWidget* parent, const char* name, platform::Rect frame)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setAlignment(Qt::AlignCenter);
    line->setGeometry(to_qrect(frame));
    return line;
}

// A sunken horizontal rule named `name`, placed at `frame`.
QFrame* separator(QWidget* parent, const char* name, platform::Rect frame)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(to_qrect(frame));
    return line;
}

QString text_of(const std::string& key)
{
    return QString::fromStdString(platform::get_string(key));
}

}  // namespace

// TTAVRENAboutView

TTAVRENAboutView::TTAVRENAboutView(platform::Rect frame) : TDialogView(frame, "AboutView", kFollowNone) {}

TTAVRENAboutView::~TTAVRENAboutView() = default;

void TTAVRENAboutView::MessageReceived(platform::Message* message)
{
    // OK and Cancel both just hide the box; every other message goes on to TDialogView.
    if (message->what == kOkMessage || message->what == kCancelMessage) {
        ButtonOKClicked();
        return;
    }
    TDialogView::MessageReceived(message);
}

void TTAVRENAboutView::ShortCutDown(int32_t rawChar, int32_t key)
{
    if (rawChar == platform::kEscapeChar) {
        ButtonOKClicked();
        return;
    }
    TDialogView::ShortCutDown(rawChar, key);
}

int32_t TTAVRENAboutView::SetIAPRef(TInterAppPrefs* prefs)
{
    // Only stored: unlike TAppInfoView, this base registers no observer.
    mIAPs = prefs;
    return 0;
}

void TTAVRENAboutView::ButtonOKClicked()
{
    // Hides rather than closes, so the same window can be shown again; does nothing while the view
    // is in no window.
    if (TBasicWindow* window = Window()) window->Hide();
}

// TAppInfoView

TAppInfoView::TAppInfoView(platform::Rect frame) : TDialogView(frame, "AppInfoView", kFollowNone)
{
    // The size is fixed whatever `frame` says, so a view made with a 1 by 1 frame still comes out
    // full size.
    resize(321, 197);
    mName = centred_line(this, "StrViewAppName", {50, 20, 230, 32});
    mVersion = centred_line(this, "StrViewAppVer", {240, 20, 310, 32});
    mTranslator = centred_line(this, "StrViewCright", {10, 80, 310, 92});
    mSep1 = separator(this, "BoxSep1", {0, 105, 320, 106});
    mSep2 = separator(this, "BoxSep2", {0, 195, 320, 196});
    // A missing icon leaves a transparent image: the space stays empty.
    get_icons(&mIcon, nullptr);
}

TAppInfoView::~TAppInfoView() = default;

void TAppInfoView::AttachedToWindow()
{
    // Both filters send their message on to this view; with no window, nothing is registered.
    if (TBasicWindow* window = Window()) {
        window->AddCommonFilter(new TSpyFilter(platform::kLanguageChangedMessage, platform::Messenger(this)));
        window->AddCommonFilter(new TSpyFilter(kIAPChangedMessage, platform::Messenger(this)));
    }
}

void TAppInfoView::LanguageChanged()
{
    // The base runs first, then both lines are refilled from the stored keys in the new language.
    TDialogView::LanguageChanged();
    SetAppInfo();
    SetTranslatorInfo();
}

void TAppInfoView::SetAppInfo(const char* name, const char* version)
{
    // A null argument counts as empty. Keys are stored rather than texts so that LanguageChanged
    // can look them up again.
    mAppName = name ? name : "";
    mAppVersion = version ? version : "";
    SetAppInfo();
}

int32_t TAppInfoView::SetAppInfo()
{
    mName->setText(text_of(mAppName));
    mVersion->setText(text_of(mAppVersion));
    return 0;
}

void TAppInfoView::SetTranslatorInfo(const char* text)
{
    mTranslatorTemplate = text ? text : "";
    SetTranslatorInfo();
}

int32_t TAppInfoView::SetTranslatorInfo()
{
    const std::string translator = locale_text_with_default("$TranslatorName$", "TAVREN");
    // The template is looked up, then both placeholders are filled. With the defaults,
    // "%LangNameInNative% by %TranslatorName%" becomes "English by TAVREN".
    std::string line = platform::get_string(mTranslatorTemplate);
    line = platform::replace_placeholder(line, "%LangNameInNative%",
                                         locale_text_with_default("$LangNameInNative$", "English"));
    line = platform::replace_placeholder(line, "%TranslatorName%", translator);
    mTranslator->setText(QString::fromStdString(line));
    return 0;
}

int32_t TAppInfoView::SetIAPRef(TInterAppPrefs* prefs)
{
    mIAPs = prefs;
    // A null `prefs` is stored but nothing is observed.
    if (prefs) prefs->AddObserver(platform::Messenger(this));
    return 0;
}

void TAppInfoView::paintEvent(QPaintEvent* event)
{
    TDialogView::paintEvent(event);
    // The icon is drawn at 10,10 over the base's painting; a null image draws nothing.
    if (mIcon.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(10, 10), mIcon);
}

// TSimpleAboutView

TSimpleAboutView::TSimpleAboutView(platform::Rect frame, TAppInfoView* info)
    : TTAVRENAboutView(frame), mInfo(info ? info : new TAppInfoView(platform::Rect{0, 0, 1, 1}))
{
    // A given info view is reparented here too.
    mInfo->setParent(this);
    mOK = new QPushButton(this);
    mOK->setObjectName(QStringLiteral("ButtonOK"));
    // This first geometry only sets the button's size. The move below centres it under the info
    // view: with a right edge of 320 and a button 81 wide, buttonRight is 80 and x is 120. Its top
    // is 15 below the info view.
    mOK->setGeometry(to_qrect(platform::Rect{120, 180, 200, 202}));
    const platform::Rect infoFrame = from_qrect(mInfo->geometry());
    const float buttonRight = static_cast<float>(mOK->width() - 1);
    mOK->move(static_cast<int>((infoFrame.right - buttonRight) * 0.5f), static_cast<int>(infoFrame.bottom) + 15);
    // The view is as wide as the info view and ends 10 below the button.
    resize(static_cast<int>(infoFrame.right) + 1, mOK->geometry().bottom() + 10 + 1);
    // A click goes through MessageReceived like any other OK, so it hides the window.
    QObject::connect(mOK, &QPushButton::clicked, [this] { platform::Messenger(this).SendMessage(kOkMessage); });
    SetViewLabel();
    mOK->setDefault(true);
}

TSimpleAboutView::~TSimpleAboutView() = default;

void TSimpleAboutView::AttachedToWindow()
{
    TBasicWindow* window = Window();
    if (!window) return;
    window->AddCommonFilter(new TSpyFilter(platform::kLanguageChangedMessage, platform::Messenger(this)));
    // The information view is this view's child: it joins the window's handlers here.
    window->AddHandler(mInfo);
    // The child's own filters register only through this call.
    mInfo->AttachedToWindow();
}

void TSimpleAboutView::AllAttached()
{
    // Relies on the window calling AllAttached after AddChild; see the window's constructor.
    mOK->setFocus();
}

void TSimpleAboutView::LanguageChanged()
{
    TTAVRENAboutView::LanguageChanged();
    SetViewLabel();
}

void TSimpleAboutView::SetViewLabel()
{
    set_control_label(mOK, platform::get_string("OK"));
}

void TSimpleAboutView::SetAppInfo(const char* name, const char* version)
{
    mInfo->SetAppInfo(name, version);
}

int32_t TSimpleAboutView::SetIAPRef(TInterAppPrefs* prefs)
{
    mIAPs = prefs;
    return mInfo->SetIAPRef(prefs);
}

void TSimpleAboutView::SetTranslatorInfo(const char* text)
{
    mInfo->SetTranslatorInfo(text);
}

// TTAVRENAboutWindow

TTAVRENAboutWindow::TTAVRENAboutWindow(platform::Rect frame, TTAVRENAboutView* view) : TDialogWindow(frame, "")
{
    // Keeps the frame's width and height but moves it to the origin, because the view sits at 0,0
    // inside the window.
    const platform::Rect atOrigin{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    mView = view ? view : new TSimpleAboutView(atOrigin);
    mView->move(0, 0);
    // The window takes the view's size, so the frame's size matters only for a view made here.
    setFixedSize(mView->size());
    AddChild(mView);
    // Called only after AddChild, so OK can take focus.
    mView->AllAttached();
}

TTAVRENAboutWindow::~TTAVRENAboutWindow() = default;

void TTAVRENAboutWindow::LanguageChanged()
{
    SetWinTitle();
}

void TTAVRENAboutWindow::SetAppInfo(const char* name, const char* version)
{
    // The name is stored before the title is built from it.
    mAppName = name ? name : "";
    SetWinTitle();
    mView->SetAppInfo(name, version);
}

void TTAVRENAboutWindow::SetIAPRef(TInterAppPrefs* prefs)
{
    mView->SetIAPRef(prefs);
}

void TTAVRENAboutWindow::SetTranslatorInfo(const char* text)
{
    mView->SetTranslatorInfo(text);
}

void TTAVRENAboutWindow::SetWinTitle()
{
    // The key is looked up first, then the placeholder is filled. "About %AppName%" with an app
    // name key whose text is "Foo" gives "About Foo".
    std::string title = platform::replace_placeholder(platform::get_string("About %AppName%"), "%AppName%",
                                                      platform::get_string(mAppName));
    setWindowTitle(QString::fromStdString(title));
}
