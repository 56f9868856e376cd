#pragma once
// What the find panel searches: a text view seen as UTF-8 text with byte offsets.

#include <string>
#include <vector>

#include "document/TextSearch.h"

class QWidget;

class TFindTarget {
public:
    virtual ~TFindTarget() = default;

    virtual std::string SearchedText() const = 0;
    virtual TTextRange SelectedRange() const = 0;
    // Selects `range` and scrolls it into sight.
    virtual void ShowFound(TTextRange range) = 0;
    // False for a read-only text: the panel offers no Replace.
    virtual bool CanReplace() const = 0;
    // Replaces each of `ranges` (in order, none overlapping) with `replacement`, as one
    // step of Undo. The caret ends after the last replacement.
    virtual void ReplaceRanges(const std::vector<TTextRange>& ranges, const std::string& replacement) = 0;
    // The widget that gets the keyboard back when the panel closes.
    virtual QWidget* TargetWidget() = 0;
    // Text typed or pasted into the panel's fields as the target holds it, and the
    // target's text as a field shows it: the same unless the target holds some
    // characters in forms of its own.
    virtual std::string FromField(const std::string& typed) const { return typed; }
    virtual std::string ForField(const std::string& held) const { return held; }
};
