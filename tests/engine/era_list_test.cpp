/*
 * Checks how an EraList turns name and data pairs into an era table. A name gives the first day as
 * "YYYY MM DD", and the data gives four names joined by underscores in UTF-16. Entries go in
 * through Add, Usable then tells whether the list can serve, and Table hands over the sorted eras
 * for EraOf to look dates up in. A malformed entry is passed over without harm to the others,
 * whereas one era too many makes the whole list unusable.
 */
#include "engine/calendar.h"
#include "engine/eras.h"
#include "tests/engine/civil_day.h"
#include "tests/engine/registry_bytes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

using namespace std::literals;

// Types the list must refuse even when the data would parse as four names.
constexpr uint32_t ExpandableString = 2, Binary = 3, Word = 4, MultiString = 7;

// The result does not say whether the era was accepted: a malformed entry gives true as well, and
// false comes once the list has overflowed.
bool Add(EraList& list, std::u16string_view name, std::u16string_view data, uint32_t type = EraListStringType) {
    return list.Add(name, type, Bytes(data));
}

TEST(EraList, TakesOnlyWellFormedEras) {
    static const struct {
        std::u16string_view name;
        uint32_t type;
        // Literals with an inner NUL need the sv suffix; a plain literal converts by searching for
        // the first NUL and would lose what follows it.
        std::u16string_view data;
        bool taken;
    } cases[] = {
        {u"2019 05 01", EraListStringType, u"令和_令_Reiwa_R\0"sv, true},
        {u"2019 05 01", EraListStringType, u"令和_令_Reiwa_R", true},          // no NUL
        {u"2019 05 01", EraListStringType, u"令和_令_Reiwa_R\0_x_y"sv, true},  // read up to the NUL
        {u"2019 05 01", EraListStringType, u"a b_ _\u00e9_\U0001F600", true},  // any characters
        {u"0100 01 01", EraListStringType, u"a_b_c_d", true},
        {u"9999 12 31", EraListStringType, u"a_b_c_d", true},
        {u"2020 02 29", EraListStringType, u"a_b_c_d", true},
        {u"0099 12 31", EraListStringType, u"a_b_c_d", false},
        {u"2019 02 29", EraListStringType, u"a_b_c_d", false},
        {u"2019 04 31", EraListStringType, u"a_b_c_d", false},
        {u"2019 13 01", EraListStringType, u"a_b_c_d", false},
        {u"2019 00 01", EraListStringType, u"a_b_c_d", false},
        {u"2019 05 00", EraListStringType, u"a_b_c_d", false},
        {u"2019 5 01", EraListStringType, u"a_b_c_d", false},
        {u"2019 05 01 ", EraListStringType, u"a_b_c_d", false},
        {u"2019-05-01", EraListStringType, u"a_b_c_d", false},
        {u"2019  5 01", EraListStringType, u"a_b_c_d", false},
        {u"２０１９ 05 01", EraListStringType, u"a_b_c_d", false},  // digits, but not ASCII
        {u"+019 05 01", EraListStringType, u"a_b_c_d", false},
        {u"", EraListStringType, u"a_b_c_d", false},
        {u"2019 05 01", ExpandableString, u"a_b_c_d", false},
        {u"2019 05 01", MultiString, u"a_b_c_d\0\0"sv, false},
        {u"2019 05 01", Binary, u"a_b_c_d", false},
        {u"2019 05 01", Word, u"ab", false},
        {u"2019 05 01", EraListStringType, u"a_b_c", false},
        {u"2019 05 01", EraListStringType, u"a_b_c_d_e", false},
        {u"2019 05 01", EraListStringType, u"a__c_d", false},
        {u"2019 05 01", EraListStringType, u"_b_c_d", false},
        {u"2019 05 01", EraListStringType, u"a_b_c_", false},
        {u"2019 05 01", EraListStringType, u"a_b_c_d_", false},
        {u"2019 05 01", EraListStringType, u"", false},
        {u"2019 05 01", EraListStringType, u"\0a_b_c_d"sv, false},
    };
    // A fresh list for each case, so that Usable depends on that single entry.
    for (const auto& c : cases) {
        EraList list;
        EXPECT_TRUE(list.Add(c.name, c.type, Bytes(c.data)));
        EXPECT_EQ(list.Usable(), c.taken) << std::string(c.name.begin(), c.name.end()) << " type " << c.type;
    }
}

TEST(EraList, NamesAreTheFourFields) {
    EraList list;
    Add(list, u"2019 05 01", u"令和_令_Reiwa_R\0ignored_after_the_NUL"sv);
    ASSERT_TRUE(list.Usable());
    const EraTable table = list.Table();
    ASSERT_EQ(table.eras.size(), 1u);
    // The first day is packed as year * 10000 + month * 100 + day.
    EXPECT_EQ(table.eras[0].firstDay, 20190501);
    EXPECT_EQ(table.eras[0].names[0], u"令和");
    EXPECT_EQ(table.eras[0].names[1], u"令");
    EXPECT_EQ(table.eras[0].names[2], u"Reiwa");
    EXPECT_EQ(table.eras[0].names[3], u"R");
    // Years count from 1 in the year the era begins: 9999 - 2019 + 1 = 7981.
    EXPECT_EQ(EraOf(table, {9999, 12, 31}), (EraPosition{0, 7981}));
    EXPECT_EQ(EraOf(table, {2019, 4, 30}), (EraPosition{-1, -1}));
}

TEST(EraList, DataOfAtMost255CharactersUpToTheFirstNul) {
    const std::u16string fields = u"a_b_c_";
    for (const size_t length : {size_t{255}, size_t{256}, size_t{100000}}) {
        // The separators count towards the limit: 6 characters of fields plus 249 of 'd' make 255.
        std::u16string data = fields + std::u16string(length - fields.size(), u'd');
        for (const bool nul : {false, true}) {
            EraList list;
            // Were the text after the NUL read, it would add a fifth field and exceed 255
            // characters, so the shorter case would fail.
            Add(list, u"2019 05 01", nul ? data + u'\0' + u"_x" : data);
            EXPECT_EQ(list.Usable(), length == 255) << length << (nul ? " with NUL" : "");
        }
    }
}

// An odd last byte is half a character: it is not read, wherever the NUL lies.
TEST(EraList, OddDataLength) {
    // The 15 bytes hold seven whole characters, a_b_c_d, and a stray byte. The 13 bytes hold only
    // six, a_b_c_, which leaves the fourth name empty.
    static const struct {
        std::vector<unsigned char> data;
        bool taken;
    } cases[] = {
        {{'a', 0, '_', 0, 'b', 0, '_', 0, 'c', 0, '_', 0, 'd', 0, 'e'}, true},
        {{'a', 0, '_', 0, 'b', 0, '_', 0, 'c', 0, '_', 0, 'd'}, false},
        {{'a', 0, '_', 0, 'b', 0, '_', 0, 'c', 0, '_', 0, 'd', 0, 0, 0, 'x'}, true},
        {{'a'}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EraList list;
        list.Add(u"2019 05 01", EraListStringType, c.data);
        EXPECT_EQ(list.Usable(), c.taken) << c.data.size() << " bytes";
    }
}

TEST(EraList, SortedByFirstDayAndIndexedInThatOrder) {
    EraList list;
    Add(list, u"2030 01 01", u"d_d_D_D");
    Add(list, u"1868 01 01", u"a_a_A_A");
    // Takes no index: the four valid eras are still numbered 0 to 3.
    Add(list, u"junk", u"x_x_X_X");
    Add(list, u"2019 05 01", u"c_c_C_C");
    Add(list, u"1989 01 08", u"b_b_B_B");
    const EraTable table = list.Table();
    ASSERT_EQ(table.eras.size(), 4u);
    const PackedDate expected[] = {18680101, 19890108, 20190501, 20300101};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table.eras[i].firstDay, expected[i]);
    }
    // The names must move with their date when the eras are sorted.
    EXPECT_EQ(table.eras[2].names[2], u"C");
    EXPECT_EQ(EraOf(table, {1868, 9, 7}), (EraPosition{0, 1}));
    // The day before the next era still belongs to the earlier one: 2029 - 2019 + 1 = 11.
    EXPECT_EQ(EraOf(table, {2029, 12, 31}), (EraPosition{2, 11}));
    EXPECT_EQ(EraOf(table, {2030, 1, 1}), (EraPosition{3, 1}));
}

// The registry cannot hold two values of one name; a list handed such a pair keeps the first.
TEST(EraList, ASecondEraOfTheSameDayIsDropped) {
    EraList list;
    Add(list, u"2019 05 01", u"a_a_A_A");
    Add(list, u"2019 05 01", u"b_b_B_B");
    ASSERT_EQ(list.Table().eras.size(), 1u);
    EXPECT_EQ(list.Table().eras[0].names[2], u"A");
}

TEST(EraList, MoreThan64ErasAreNotUsed) {
    EraList list;
    for (int i = 0; i < 64; ++i) {
        // Gives 64 distinct years, from 2000 for i = 0 to 2630 for i = 63, since a repeated day
        // would be dropped and not counted.
        const std::u16string year =
            u"2" + std::u16string(1, char16_t(u'0' + i / 10 % 10)) + std::u16string(1, char16_t(u'0' + i % 10)) + u"0";
        ASSERT_TRUE(Add(list, year + u" 01 01", u"a_b_c_d")) << i;
        // Malformed entries do not count towards the 64.
        Add(list, u"bad name", u"a_b_c_d");
    }
    ASSERT_TRUE(list.Usable());
    EXPECT_EQ(list.Table().eras.size(), 64u);
    // The 65th era is not just left out: it spoils the list, and later calls cannot restore it.
    EXPECT_FALSE(Add(list, u"1999 01 01", u"a_b_c_d"));
    EXPECT_FALSE(list.Usable());
    EXPECT_FALSE(Add(list, u"1998 01 01", u"a_b_c_d"));
    EXPECT_FALSE(list.Usable());
}

TEST(EraList, EmptyIsNotUsed) {
    EraList list;
    EXPECT_FALSE(list.Usable());
    // The table of an empty list can still be searched; it has no era for the date.
    EXPECT_EQ(EraOf(list.Table(), {2019, 5, 1}), (EraPosition{-1, -1}));
}

}  // namespace
}  // namespace kalvor
