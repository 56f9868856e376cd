#pragma once
// A window of the application's own that shows a text file read-only, with Find: the
// help texts and the printer output of a run, which need no outside viewer so. A
// Markdown file (".md") shows formatted: its links to its own headings ("#the-editor")
// scroll there, a link to another file shows that file here (looked for where the link
// leads, else by its name beside the file shown), and a web link opens in the browser.
//
// Ctrl+F, F3 and Shift+F3 search the text through the find panel; Escape (with the
// panel closed), Ctrl+W and the close box hide the window, which gives the keyboard
// back to the window that had it. The window is made once and shown again with the
// file read anew.

#include <QTextBrowser>
#include <QUrl>
#include <string>

#include "ui/guibase/GUIBase.h"
#include "ui/widgets/FindTarget.h"

class TFindPanel;

// The read-only text, as the find panel sees it.
class TViewerTextView : public QTextBrowser, public TFindTarget {
public:
    explicit TViewerTextView(QWidget* parent);

    std::string SearchedText() const override;
    TTextRange SelectedRange() const override;
    void ShowFound(TTextRange range) override;
    bool CanReplace() const override { return false; }
    void ReplaceRanges(const std::vector<TTextRange>&, const std::string&) override {}
    QWidget* TargetWidget() override { return this; }
};

class TTextViewerWindow : public TBasicWindow {
public:
    TTextViewerWindow();

    // Reads `path` as UTF-8 text, titles the window `title` and shows it at its top
    // with the keyboard. False, with nothing changed or shown, when the file cannot
    // be read.
    bool ShowFile(const std::string& path, const std::string& title);
    // Follows a link of the text shown, as a click on it does.
    void FollowLink(const QUrl& link);

    TViewerTextView* TextView() const { return mTextView; }
    TFindPanel* FindPanel() const { return mFindPanel; }
    void LanguageChanged() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NameHeadings();
    // The file a link leads to, or empty when it is found nowhere.
    std::string LinkedFile(const std::string& target) const;

    TViewerTextView* mTextView;
    std::string mShownPath;
    std::string mTitleTail;  // " - Kivo-BASIC" of "User Guide - Kivo-BASIC", for the files linked
    TFindPanel* mFindPanel;
};
