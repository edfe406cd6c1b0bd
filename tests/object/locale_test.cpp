// The default StartOfWeek follows the user locale's first day of the week.
#include "tests/object/object_fixture.h"

namespace {

// Pins the user locale's first weekday ("0" Monday .. "6" Sunday) for the lifetime of the object and
// puts the previous setting back. Wine stores it under HKCU\Control Panel\International of this
// build's private prefix; the change lasts only while one object is created.
class PinnedFirstWeekday {
public:
    explicit PinnedFirstWeekday(const wchar_t* digit) {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, saved_, 2);
        pinned_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit) != FALSE;
    }
    ~PinnedFirstWeekday() {
        if (saved_[0]) {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, saved_);
        }
    }
    bool Pinned() const { return pinned_; }

private:
    wchar_t saved_[2] = {};
    bool pinned_ = false;
};

TEST(ObjectLocale, StartOfWeekDefaultsToTheLocalesFirstWeekday) {
    static const struct {
        const wchar_t* digit;
        LONG startOfWeek;
    } cases[] = {{L"6", qrvSunday}, {L"0", qrvMonday}, {L"5", qrvSaturday}};
    TestHost host;
    for (const auto& row : cases) {
        ComRef<IQuorvel> q;
        {
            PinnedFirstWeekday pin(row.digit);
            ASSERT_TRUE(pin.Pinned());
            *q.Put() = new CQuorvel(host);
        }
        LONG startOfWeek = -1;
        EXPECT_EQ(q->get_StartOfWeek(reinterpret_cast<qrvWeekdayConst*>(&startOfWeek)), S_OK);
        EXPECT_EQ(startOfWeek, row.startOfWeek) << row.digit;
        // The setting is read once, at creation: September 2003 begins on a Monday.
        ASSERT_EQ(q->put_Value(DateArg(Serial(2003, 9, 10))), S_OK);
        short first = 0;
        ASSERT_EQ(q->get_MonthTable(0, &first), S_OK);
        EXPECT_EQ(first, row.startOfWeek == qrvMonday ? 1 : row.startOfWeek == qrvSunday ? 31 : 30) << row.digit;
    }
}

}  // namespace
