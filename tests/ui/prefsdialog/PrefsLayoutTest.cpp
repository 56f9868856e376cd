// The dialog's controls, labels, menus and keys.

#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <string>

#include "foundation/IAPItemAccKeyFormat.h"
#include "foundation/PrinterFolder.h"
#include "tests/ui/prefsdialog/PrefsDialogTesting.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"

using namespace prefs_testing;

namespace {

using PrefsLayout = PrefsDialogFixture;

// Each control is checked against the exact class name of its meta-object, so a subclass of the
// listed class fails too. The name streamed into each assertion tells which row failed.
TEST_F(PrefsLayout, EveryNamedControlIsThereWithItsClass)
{
    Open();
    struct Row {
        const char* className;
        std::vector<const char*> names;
    };
    // The rows are grouped by expected class. A name listed under the wrong class fails the class
    // comparison below rather than the lookup.
    const Row rows[] = {
        {"QGroupBox", {"BoxAutoSave", "BoxOpen"}},
        {"QPushButton",
         {"ButtonCancel", "ButtonDefault", "ButtonHelp", "ButtonOK", "ButtonPrinterChoose", "ButtonPrinterDefault"}},
        {"QCheckBox",
         {"CBoxAutoSaveBeforeRun", "CBoxAutoSaveRegular", "CBoxBreakAtStart", "CBoxConvert98", "CBoxShowSplash",
          "CBoxSpeedControl", "CBoxWordWrap"}},
        {"QComboBox",
         {"MFieldCompatiMode", "MFieldDebugWinFontFamily", "MFieldDefaultEncoding", "MFieldMainWinFontFamily",
          "MFieldRunWinFontFamily"}},
        {"QToolButton", {"MFieldMidiOut"}},
        {"QSlider", {"SliderSpeedControl"}},
        {"QLabel", {"StrViewAutoSaveInterval", "StrViewSpeedControl"}},
        {"QLineEdit",
         {"TxtCtrlAutoSaveInterval", "TxtCtrlDebugWinFontSize", "TxtCtrlMainWinFontSize", "TxtCtrlMidiLatency",
          "TxtCtrlRunWinFontSize", "TxtCtrlSpeedControl", "TxtCtrlSsgVolume", "TxtCtrlPrinterFolder"}},
    };
    for (const Row& row : rows)
        for (const char* name : row.names) {
            // findChild searches all descendants, so controls inside group boxes and tab pages are
            // found as well. When two children share a name, findChild returns only one of them,
            // and only that one is checked.
            QObject* control = window->findChild<QObject*>(QString::fromUtf8(name));
            // ASSERT rather than EXPECT, because the next line dereferences the control.
            ASSERT_NE(control, nullptr) << name;
            EXPECT_STREQ(control->metaObject()->className(), row.className) << name;
        }
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabViewPref"));
    ASSERT_NE(tabs, nullptr);
    // ASSERT here, so the tab-text checks below run only when there are exactly four pages.
    ASSERT_EQ(tabs->count(), 4);
    // The dialog opens on its first page.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Font(F)");
    EXPECT_EQ(tabs->tabText(3), "Etc.(T)");
    EXPECT_EQ(window->objectName(), "PrefWin");
    EXPECT_EQ(window->windowTitle(), "Preferences");
}

TEST_F(PrefsLayout, ControlsStandInTheirFrames)
{
    Open();
    // The window's size is fixed, so the rectangles below can be compared in absolute pixels.
    EXPECT_EQ(window->size(), QSize(416, 321));
    // A QRect built from two corner points includes both of them. (315,285)–(395,307) is therefore
    // 81 pixels wide and 23 high, and the Help button below has the same size.
    EXPECT_EQ(Find<QPushButton>("ButtonOK")->geometry(), QRect(QPoint(315, 285), QPoint(395, 307)));
    EXPECT_EQ(Find<QPushButton>("ButtonHelp")->geometry(), QRect(QPoint(20, 285), QPoint(100, 307)));
    // As the default button, OK is the one that Return activates.
    EXPECT_TRUE(Find<QPushButton>("ButtonOK")->isDefault());
    // A size field ends at the page's right margin, after its label.
    auto* size = Find<QLineEdit>("TxtCtrlRunWinFontSize");
    // Columns 357 to 405 inclusive give a field 49 pixels wide, and rows 40 to 59 give it 20
    // pixels of height.
    EXPECT_EQ(size->geometry(), QRect(QPoint(305 + 52, 40), QPoint(405, 59)));
    // The compatibility-mode field runs at least to half the view's width (207.5, to
    // the nearest pixel), below the slider, and further when its items need it.
    auto* mode = Find<QComboBox>("MFieldCompatiMode");
    // right() is left + width − 1, so this asks for the field's last pixel column to be 208 or
    // beyond.
    EXPECT_GE(mode->geometry().right(), 208);
    // A combo box's sizeHint is computed from its items' text, so this fails if the widest item
    // would be clipped.
    EXPECT_GE(mode->width(), mode->sizeHint().width()) << "\"Auto Detect\" shows whole";
    // The slider's last row is 117, so row 141 leaves the field clear below it.
    EXPECT_EQ(mode->geometry().top(), 141);
    // The slider keeps its frame's width and the band between its labels, which stand
    // in the frame above and below it.
    EXPECT_EQ(Find<QSlider>("SliderSpeedControl")->geometry(), QRect(QPoint(25, 99), QPoint(305, 117)));
}

TEST_F(PrefsLayout, LabelsCarryTheirLettersAndTheAutoSaveRowFollowsItsCheckBox)
{
    Open();
    // The format is read at run time rather than written out, so the merged labels below hold
    // whatever the format preference is.
    const std::string format = current_accelerator_format();
    EXPECT_EQ(control_label(Find<QWidget>("ButtonDefault")), merge_accelerator_key(format, "D", "Defaults"));
    EXPECT_EQ(control_label(Find<QWidget>("ButtonHelp")), merge_accelerator_key(format, "F1", "Help"));
    // Cancel carries no letter, so its label is compared plain, unmerged.
    EXPECT_EQ(control_label(Find<QWidget>("ButtonCancel")), "Cancel");
    // A letter can be a digit; this size field uses "3".
    EXPECT_EQ(control_label(Find<QWidget>("TxtCtrlDebugWinFontSize")), merge_accelerator_key(format, "3", "Size: "));
    EXPECT_EQ(Find<QToolButton>("MFieldMidiOut")->text(), "Ports...") << "the field shows its marks, not its label";
    auto* unit = Find<QLabel>("StrViewSpeedControl");
    EXPECT_EQ(unit->text(), "[us]");
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("SliderSpeedControlMaxLabel"))->text(), "10 [s]");

    auto* box = Find<QCheckBox>("CBoxAutoSaveRegular");
    auto* interval = Find<QLineEdit>("TxtCtrlAutoSaveInterval");
    auto* minutes = Find<QLabel>("StrViewAutoSaveInterval");
    EXPECT_GT(box->width(), 23) << "fitted to its label";
    EXPECT_EQ(interval->y(), box->y());
    // For example, a box at x 20 that is 100 wide puts the interval field at x 123.
    EXPECT_EQ(interval->x(), box->x() + box->width() + 3) << "behind the field's 3-pixel divider";
    // right() is inclusive, so a field whose last column is 200 puts the label at 210, with
    // columns 201 to 209 left empty.
    EXPECT_EQ(minutes->x(), interval->geometry().right() + 10);
    EXPECT_EQ(minutes->text(), "minutes");
}

TEST_F(PrefsLayout, ThePrinterFolderRowsFitTheirPageAndShowTheDefaultPathWhole)
{
    Open();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabViewPref"));
    // The fourth page is made current, and pending events are processed so that its layout has run
    // before any geometry is read.
    tabs->setCurrentIndex(3);
    QApplication::processEvents();
    const std::string format = current_accelerator_format();
    EXPECT_EQ(control_label(Find<QWidget>("ButtonPrinterChoose")), merge_accelerator_key(format, "H", "Choose..."));
    EXPECT_EQ(control_label(Find<QWidget>("ButtonPrinterDefault")), merge_accelerator_key(format, "U", "Use Default"));
    // rect() has its origin at (0,0) in the page's own coordinates. The containment checks below
    // therefore compare like with like only while the row's controls are direct children of the
    // page.
    const QRect page = tabs->widget(3)->rect();
    QWidget* label = window->findChild<QLabel*>(QStringLiteral("TxtCtrlPrinterFolderLabel"));
    ASSERT_NE(label, nullptr);
    // The check box above the row sets the line that every control of the row must start below.
    const QRect above = Find<QCheckBox>("CBoxOldListings")->geometry();
    // The label and the buttons on one row, left to right, each shown whole.
    std::vector<QWidget*> row = {label, Find<QWidget>("ButtonPrinterChoose"), Find<QWidget>("ButtonPrinterDefault")};
    // An index loop is used because each control is also compared with the one before it.
    for (size_t i = 0; i < row.size(); ++i) {
        const std::string name = row[i]->objectName().toStdString();
        EXPECT_TRUE(page.contains(row[i]->geometry())) << name << " is cut off by its page";
        EXPECT_GT(row[i]->geometry().top(), above.bottom()) << name;
        EXPECT_GE(row[i]->width(), row[i]->sizeHint().width()) << name << " shows its label whole";
        if (i > 0) {
            // Each left edge lies strictly past the previous right edge, so the controls keep
            // their order without touching.
            EXPECT_GT(row[i]->geometry().left(), row[i - 1]->geometry().right()) << name;
        }
    }
    // The path on the row below, as wide as the row, shows the default folder whole.
    auto* path = Find<QLineEdit>("TxtCtrlPrinterFolder");
    EXPECT_TRUE(page.contains(path->geometry()));
    EXPECT_GT(path->geometry().top(), label->geometry().bottom());
    // The path field ends on the same column as the last button, so it spans the row.
    EXPECT_EQ(path->geometry().right(), row.back()->geometry().right());
    const QString shown = QString::fromStdString(default_printer_folder());
    EXPECT_EQ(path->text(), shown);
    EXPECT_EQ(path->toolTip(), shown);
    const QString typical = QStringLiteral("/home/user/.local/share/TAVREN/KivoBASIC/Kivo-BASIC Printer");
    EXPECT_LT(path->fontMetrics().horizontalAdvance(typical), path->width() - 8)
        << "the field is too narrow for a usual path";
}

// A check box or button cut off by its page or box hides the letter at the end of its
// label, and the letter then acts on a control whose letter the user cannot see.
TEST_F(PrefsLayout, EveryLabelledControlShowsItsLabelAndLetterWholeOnEveryPage)
{
    Open();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabViewPref"));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        // findChildren is recursive, so buttons inside group boxes count too. Their geometry is
        // relative to that box, which is why each one is tested against its own parent's
        // contentsRect rather than the page.
        for (QAbstractButton* control : tabs->widget(page)->findChildren<QAbstractButton*>()) {
            // A button with no text shows no letter, so it is skipped.
            if (control->text().isEmpty()) continue;
            const std::string name = control->objectName().toStdString();
            // contentsRect excludes the parent's frame, so a button that overlaps a group box's
            // border counts as cut off.
            const QRect inParent = control->parentWidget()->contentsRect();
            EXPECT_TRUE(inParent.contains(control->geometry())) << name << " is cut off by " << page;
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << " cuts its own label";
        }
    }
}

TEST(PrefsLetters, NoTwoControlsOfTheEtcPageOrTheButtonRowShareALetter)
{
    std::map<std::string, std::string> parents;
    // The first map gives each control's parent. operator[] at the lookup below yields an empty
    // string for a label that has no control row, so such a label is skipped as belonging to
    // neither the Etc. page nor the button row.
    for (int i = 0; i < kPrefsControlCount; ++i) parents[kPrefsControls[i].name] = kPrefsControls[i].parent;
    std::map<std::string, std::string> owners;  // letter -> control
    for (int i = 0; i < kPrefsLabelCount; ++i) {
        const PrefsLabelRow& row = kPrefsLabels[i];
        const std::string parent = parents[row.name];
        if (!row.letter || (parent != "Etc." && parent != "PrefView")) continue;
        // emplace keeps the first owner of a letter. On a clash, fresh is false and both control
        // names are reported.
        const auto [at, fresh] = owners.emplace(row.letter, row.name);
        EXPECT_TRUE(fresh) << row.name << " and " << at->second << " share " << row.letter;
    }
    // operator[] inserts an empty name when no control holds the letter, so a missing letter fails
    // here as a mismatch.
    EXPECT_EQ(owners["H"], "ButtonPrinterChoose");
    EXPECT_EQ(owners["U"], "ButtonPrinterDefault");
}

TEST_F(PrefsLayout, AChangedAcceleratorFormatReMergesEveryLabelAtOnce)
{
    // The format item is registered, so that SetString finds an item under this name. The test
    // expects 0 back from each call.
    gIAPs.AddItem(new TIAPItemAccKeyFormat);
    // Opening under the default format gives the label that the notices below are compared
    // against.
    ASSERT_EQ(gIAPs.SetString("AccKeyFormat2", kDefaultAccKeyFormat), 0);
    Open();
    const std::string before = control_label(Find<QWidget>("ButtonDefault"));

    // The new format is stored before either notice is sent. Labels that change only after the
    // second notice therefore show that the window re-merges on a notice naming this item and on
    // no other.
    const std::string format = "\x01"
                               "a) ";
    ASSERT_EQ(gIAPs.SetString("AccKeyFormat2", format), 0);
    Message other(kIAPChangedMessage);
    other.AddString("IAP:SrcIAPItem", "FlatToolBar");
    window->PostMessage(other);
    // The posted notices are handled only when events are processed, so each one is settled before
    // the labels are read.
    Settle();
    EXPECT_EQ(control_label(Find<QWidget>("ButtonDefault")), before) << "another item's notice changes nothing";

    Message notice(kIAPChangedMessage);
    notice.AddString("IAP:SrcIAPItem", "AccKeyFormat2");
    window->PostMessage(notice);
    Settle();
    // A single notice re-merges every kind of label: push buttons, check boxes and the separate
    // QLabels of menu fields.
    EXPECT_EQ(control_label(Find<QWidget>("ButtonDefault")), "D) Defaults");
    EXPECT_EQ(control_label(Find<QWidget>("CBoxWordWrap")), "W) Word wrap in edit window");
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("MFieldMainWinFontFamilyLabel"))->text(), "M) Main Window: ");
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("MFieldMidiOutLabel"))->text(), "O) MIDI OUT: ");
    ASSERT_EQ(gIAPs.SetString("AccKeyFormat2", kDefaultAccKeyFormat), 0);
}

// No tick mark of the Wait slider crosses its texts: the slider, which draws its marks
// at the edges of its rectangle, keeps clear of its labels, and its handle stays whole.
TEST_F(PrefsLayout, TheSlidersTickMarksCrossNoLabel)
{
    Open();
    // The page is made current and settled, so the slider and its labels are laid out before they
    // are compared.
    view->TabView()->setCurrentIndex(3);
    Settle();
    auto* slider = Find<QSlider>("SliderSpeedControl");
    for (const char* name : {"SliderSpeedControlLabel", "SliderSpeedControlMinLabel", "SliderSpeedControlMaxLabel"}) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // Both rectangles are in their parents' coordinates. The test therefore compares like with
        // like only while the labels and the slider share one parent.
        EXPECT_FALSE(label->geometry().intersects(slider->geometry())) << name;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
    }
    // The option is filled as the slider fills it when painting, including value and tick
    // settings. subControlRect then returns the handle's rectangle at the current value, in the
    // slider's own coordinates, which is what rect() gives.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    EXPECT_TRUE(slider->rect().contains(handle));
}

TEST_F(PrefsLayout, WithoutFontsTheFontMenusAreEmptyAndNothingIsMarked)
{
    // An empty family list is passed, so each font menu is built with no items.
    Open({});
    for (const char* name : {"MFieldMainWinFontFamily", "MFieldRunWinFontFamily", "MFieldDebugWinFontFamily"}) {
        auto* field = Find<QComboBox>(name);
        EXPECT_EQ(field->count(), 0) << name;
        // −1 is how QComboBox reports having no current item. The placeholder text is what shows
        // in that case.
        EXPECT_EQ(field->currentIndex(), -1) << name;
        EXPECT_EQ(field->placeholderText(), "Select...") << name;
    }
    // The stored main family is left as it was, even though no menu can show it.
    EXPECT_EQ(gPrefs.MainFontFamily(), "Zado Vereru");
}

// The windows draw a family that is not installed with IPAGothic: the field shows
// that, not the first family of the list, and nothing when it is not installed either.
TEST_F(PrefsLayout, AFamilyNoLongerInstalledMarksTheFallbackTheWindowsDrawWithAndStaysStored)
{
    struct Case {
        const char* name;
        QStringList families;
        // One expected index serves both the run and the debug field, since both stored families
        // are missing.
        int runIndex;
    };
    const Case cases[] = {
        {"the fallback installed", {"Alpha Sans", "Beta Mono", "IPAGothic", "Zado Vereru"}, 2},
        {"the fallback missing too", kFamilies, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TEST_F runs SetUp only once, so each case tears down and sets up again. The second case
        // then starts from fresh preferences and no window.
        TearDown();
        SetUp();
        gPrefs.SetRunFontFamily("Gone Gothic");
        gPrefs.SetDebugFontFamily("Gone Mincho");
        Open(c.families);
        EXPECT_EQ(Find<QComboBox>("MFieldRunWinFontFamily")->currentIndex(), c.runIndex);
        EXPECT_EQ(Find<QComboBox>("MFieldDebugWinFontFamily")->currentIndex(), c.runIndex);
        EXPECT_EQ(Find<QComboBox>("MFieldMainWinFontFamily")->currentText(), "Zado Vereru");
        // Marking the fallback leaves the stored family in place and sends no change notice.
        EXPECT_EQ(gPrefs.RunFontFamily(), "Gone Gothic");
        EXPECT_EQ(gPrefs.DebugFontFamily(), "Gone Mincho");
        EXPECT_EQ(sink.Count(kPrefsRunFontChanged), 0);
        EXPECT_EQ(sink.Count(kPrefsDebugFontChanged), 0);
    }
}

TEST_F(PrefsLayout, AnOverLongFamilyIsStoredCutAndStillMarkedByItsWholeName)
{
    // 30 two-byte characters: 60 bytes, then "ーー" (3 bytes each) passes 62.
    const QString longName = QString(30, QChar(0x00E9)) + QStringLiteral("ーー");
    Open(QStringList{QStringLiteral("Alpha Sans"), longName});
    Choose("MFieldDebugWinFontFamily", 1);
    // The first "ー" would take bytes 61 to 63, past 62, so the stored name stops at 60 bytes
    // rather than splitting that character.
    EXPECT_EQ(gPrefs.DebugFontFamily().size(), 60u) << "cut before the character that does not fit";
    EXPECT_EQ(sink.Count(kPrefsDebugFontChanged), 1) << "a chosen family is announced at once";
    // Index 0 is chosen first, so that index 1 afterwards can only come from UpdateCompos reading
    // the stored name.
    Choose("MFieldDebugWinFontFamily", 0);
    // toStdString encodes as UTF-8, so the whole name is stored here, uncut.
    gPrefs.SetDebugFontFamily(longName.toStdString());
    view->UpdateCompos();
    EXPECT_EQ(Find<QComboBox>("MFieldDebugWinFontFamily")->currentIndex(), 1);
}

// Returns the item texts in menu order, or an empty list for an empty menu.
QStringList items_of(const QComboBox* field)
{
    QStringList items;
    for (int i = 0; i < field->count(); ++i) items << field->itemText(i);
    return items;
}

// The lists offer the fixed-pitch families, and each the family its window uses now,
// at its place, whatever its pitch: OK, Defaults and Cancel leave that family as it was.
TEST_F(PrefsLayout, TheFontListsOfferFixedPitchFamiliesAndTheOneInUse)
{
    // The fake pitch test makes only "Beta Mono" and "Delta Mono" fixed-pitch among the families
    // opened below.
    fixedPitch = [](const QString& family) { return family.endsWith(QStringLiteral("Mono")); };
    gPrefs.SetRunFontFamily("Gamma Serif");
    gPrefs.SetDebugFontFamily("Alpha Sans");
    Open({"Alpha Sans", "Beta Mono", "Gamma Serif", "Delta Mono"});
    auto* main = Find<QComboBox>("MFieldMainWinFontFamily");
    auto* run = Find<QComboBox>("MFieldRunWinFontFamily");
    auto* debug = Find<QComboBox>("MFieldDebugWinFontFamily");
    // Worked through: the main list holds only the two Mono families. The run list adds "Gamma
    // Serif" at its place between them, and the debug list adds "Alpha Sans" first.
    EXPECT_EQ(items_of(main), QStringList({"Beta Mono", "Delta Mono"})) << "the default family is not installed";
    EXPECT_EQ(items_of(run), QStringList({"Beta Mono", "Gamma Serif", "Delta Mono"}));
    EXPECT_EQ(run->currentText(), "Gamma Serif");
    EXPECT_EQ(items_of(debug), QStringList({"Alpha Sans", "Beta Mono", "Delta Mono"}));
    EXPECT_EQ(debug->currentText(), "Alpha Sans");

    // Nothing changed: nothing is written, the main family that is not installed here
    // included.
    Click("ButtonOK");
    // With nothing changed, OK writes no preferences file.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(kSettingsFolder, kPrefsFile)));
    EXPECT_EQ(gPrefs.RunFontFamily(), "Gamma Serif");
    EXPECT_EQ(gPrefs.DebugFontFamily(), "Alpha Sans");
    EXPECT_EQ(gPrefs.MainFontFamily(), "Zado Vereru");
    EXPECT_EQ(sink.Count(kPrefsRunFontChanged) + sink.Count(kPrefsDebugFontChanged), 0);

    window->Appear();
    // A chosen family is stored at once, before OK, which is why Cancel below has something to
    // undo.
    Choose("MFieldRunWinFontFamily", 0);
    EXPECT_EQ(gPrefs.RunFontFamily(), "Beta Mono");
    Click("ButtonDefault");
    // After Defaults the run list holds only the fixed-pitch families, because "Gamma Serif" is no
    // longer the family in use.
    EXPECT_EQ(items_of(run), QStringList({"Beta Mono", "Delta Mono"}));
    Click("ButtonCancel");
    // Cancel restores the family that was stored when the dialog was shown, and reopening rebuilds
    // the list with it at its place.
    EXPECT_EQ(gPrefs.RunFontFamily(), "Gamma Serif");
    window->Appear();
    Settle();
    EXPECT_EQ(items_of(run), QStringList({"Beta Mono", "Gamma Serif", "Delta Mono"}));
    EXPECT_EQ(run->currentText(), "Gamma Serif");
}

// A family's name shows whole in its list's box.
TEST_F(PrefsLayout, TheFontListsAreWideEnoughForTheirNames)
{
    const QString longest = QStringLiteral("DejaVu Sans Mono");
    Open({QStringLiteral("Beta Mono"), longest});
    for (const char* name : {"MFieldMainWinFontFamily", "MFieldRunWinFontFamily", "MFieldDebugWinFontFamily"}) {
        auto* field = Find<QComboBox>(name);
        // A fresh combo box with the field's font and only the longest name gives the width needed
        // to show that name whole.
        QComboBox probe;
        probe.setFont(field->font());
        probe.addItem(longest);
        EXPECT_GE(field->width(), probe.sizeHint().width()) << name;
        EXPECT_TRUE(field->parentWidget()->rect().contains(field->geometry())) << name;
    }
    // The run and debug fields start on the same column.
    EXPECT_EQ(Find<QComboBox>("MFieldRunWinFontFamily")->x(), Find<QComboBox>("MFieldDebugWinFontFamily")->x());
}

TEST_F(PrefsLayout, OnlyNamedConsumersAreListed)
{
    // Only the exact name "<anonymous>" is dropped. "<anonymous>x" stays, so the match is not a
    // prefix match. "Synth A" and "Synth B" come from the fixture's roster.
    roster.AddConsumer(platform::midi_endpoint_id(30, 0), "<anonymous>");
    roster.AddConsumer(platform::midi_endpoint_id(31, 0), "<anonymous>x");
    Open();
    QStringList labels;
    for (QAction* item : view->MidiOutMenu()->actions()) labels << item->text();
    EXPECT_EQ(labels, QStringList({"Synth A", "Synth B", "<anonymous>x"}));
}

// A roster whose producer did not open: no sequencer.
class NoSequencerRoster : public platform::FakeMidiRoster {
public:
    // A producer id of −1 is what this roster reports, and the window takes it as having no
    // sequencer.
    int32_t ProducerId() const override { return -1; }
};

// With nothing to connect to, the output menu still opens and says why: an empty
// menu does not open at all. The note is no output to choose.
TEST_F(PrefsLayout, WithoutASequencerOrPortsTheOutputMenuSaysSo)
{
    const std::string noSequencer = "No MIDI sequencer: there are no ports to connect to";
    const std::string noPorts = "No MIDI ports to connect to";
    NoSequencerRoster closed;
    platform::FakeMidiRoster empty;
    platform::FakeMidiRoster anonymous;
    anonymous.AddConsumer(platform::midi_endpoint_id(30, 0), "<anonymous>");
    struct Case {
        const char* name;
        platform::MidiRoster* roster;
        std::string note;
    };
    const Case cases[] = {
        {"no roster", nullptr, noSequencer},
        {"no sequencer", &closed, noSequencer},
        {"a sequencer without ports", &empty, noPorts},
        {"only an unnamed port", &anonymous, noPorts},
    };
    // Each case builds its own window from its own services rather than the fixture's, so the
    // roster can be null or any of the fakes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPrefsServices services;
        services.sink = &sink;
        services.roster = c.roster;
        services.fontFamilies = [] { return kFamilies; };
        TPrefsWindow lone(platform::Rect{0, 0, 10, 10}, services);
        const QList<QAction*> items = lone.View()->MidiOutMenu()->actions();
        // Exactly one item, disabled and not checkable, so the note can never be chosen as an
        // output.
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->text().toStdString(), c.note);
        EXPECT_FALSE(items[0]->isEnabled());
        EXPECT_FALSE(items[0]->isCheckable());
        EXPECT_EQ(qobject_cast<QToolButton*>(lone.View()->Control("MFieldMidiOut"))->text(), "Ports...");
    }

    // A port that appears later replaces the note.
    TPrefsServices services;
    services.sink = &sink;
    services.roster = &empty;
    services.fontFamilies = [] { return kFamilies; };
    TPrefsWindow later(platform::Rect{0, 0, 10, 10}, services);
    // The port is added after the window is built. The menu changes only when the recreate request
    // arrives, which MessageReceived delivers synchronously.
    empty.AddConsumer(platform::midi_endpoint_id(40, 0), "Synth C");
    platform::Message recreate(kRecreateMenuMidiOutRqtd);
    later.View()->MessageReceived(&recreate);
    QStringList labels;
    for (QAction* item : later.View()->MidiOutMenu()->actions()) labels << item->text();
    // The note is gone and only the named port is listed.
    EXPECT_EQ(labels, QStringList({"Synth C"}));
}

TEST_F(PrefsLayout, EscapeCancelsAfterThePushedLook)
{
    Open();
    // Toggling word wrap applies at once, so Escape has a change to undo.
    Click("CBoxWordWrap");
    ASSERT_TRUE(gPrefs.WordWrap.load());
    auto* cancel = Find<QPushButton>("ButtonCancel");
    // Escape is sent to a line edit that has focus, and still reaches the dialog's Cancel.
    QTest::keyClick(Find<QLineEdit>("TxtCtrlMainWinFontSize"), Qt::Key_Escape);
    // qWaitFor processes events while it polls, for up to 5000 ms. Cancel shows pushed before the
    // window hides.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isDown(); }, 5000));
    EXPECT_FALSE(window->isHidden()) << "the button shows pushed first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 5000));
    Settle();
    EXPECT_FALSE(gPrefs.WordWrap.load());
    // Two notices: one for the toggle, one for Cancel putting the value back.
    EXPECT_EQ(sink.Count(kPrefsWordWrapChanged), 2);
}

TEST_F(PrefsLayout, F1AsksForHelpAfterThePushedLook)
{
    Open();
    auto* help = Find<QPushButton>("ButtonHelp");
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isDown(); }, 5000));
    // Help is not asked for while the button still shows pushed; it is asked for only afterwards.
    EXPECT_EQ(sink.Count(kHelpMessage), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Count(kHelpMessage) == 1; }, 5000));
    // Asking for help leaves the dialog open.
    EXPECT_FALSE(window->isHidden());
}

TEST_F(PrefsLayout, TheCloseBoxCancelsAndHidesButTheApplicationsQuitDoesNot)
{
    Open();
    Click("CBoxShowSplash");
    ASSERT_FALSE(gPrefs.ShowSplash.load());
    // The close box goes through close(), which hides the window and cancels; the view object is
    // kept.
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 5000));
    Settle();
    EXPECT_TRUE(gPrefs.ShowSplash.load()) << "cancelled";
    EXPECT_EQ(view, window->View()) << "kept for the next use";

    window->Appear();
    Click("CBoxShowSplash");
    // QuitForApplication returns true and leaves the unsaved change in place.
    EXPECT_TRUE(window->QuitForApplication());
    EXPECT_FALSE(gPrefs.ShowSplash.load()) << "a quit without a message cancels nothing";
}

}  // namespace
