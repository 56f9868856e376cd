// A click brings the clicked window forward where no window manager frames it, and is
// left to the window manager where one does.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/qt/RaiseOnClick.h"

namespace {

class RecordingRaise : public platform::RaiseOnClick {
public:
    bool framed = false;
    std::vector<QWidget*> raised;

protected:
    bool Framed(const QWidget*) const override { return framed; }
    void Raise(QWidget* window) override { raised.push_back(window); }
};

TEST(RaiseOnClick, AClickAnywhereInAnUnframedWindowRaisesIt)
{
    QWidget covered;
    auto* button = new QPushButton("OK", &covered);
    QWidget cover;
    covered.show();
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&covered));

    RecordingRaise filter;
    qApp->installEventFilter(&filter);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(filter.raised.empty());
    for (QWidget* window : filter.raised) EXPECT_EQ(window, &covered);

    filter.raised.clear();
    filter.framed = true;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(filter.raised.empty()) << "the window manager's business";
    qApp->removeEventFilter(&filter);
}

}  // namespace
