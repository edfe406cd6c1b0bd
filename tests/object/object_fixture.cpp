/*
 * Gives the object tests dates and readings that do not depend on the engine, and ties the
 * object's life to each test. Serial turns a civil date into the double passed in, and DateText
 * turns a returned VARIANT back into text, both through std::chrono. SetUp makes the object on the
 * fixture's host, and TearDown expects every other reference to be gone by then. The era functions
 * work on one machine-wide registry key, so their effect reaches beyond the test process.
 */
#include "tests/object/object_fixture.h"

#include "tests/server/child_process.h"

#include <chrono>
#include <cmath>
#include <cstdio>

double Serial(int year, unsigned month, unsigned day, int hour, int minute, double second) {
    using namespace std::chrono;
    const auto days = (sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} -
                       sys_days{std::chrono::year{1899} / December / 30})
                          .count();
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before the epoch the day is negative and the time still counts away from zero: 1899-12-29
    // 06:00 is day -1 with fraction 0.25, so -1.25 and not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

std::string DateText(const VARIANT& v) {
    using namespace std::chrono;
    if (V_VT(&v) == VT_NULL) {
        return "NULL";
    }
    if (V_VT(&v) != VT_DATE) {
        return "type " + std::to_string(V_VT(&v));
    }
    // Truncation finds the day on both sides of the epoch: -1.25 gives -1, 1899-12-29, where
    // rounding down would give the 28th.
    const year_month_day date{sys_days{year{1899} / December / 30} + days{static_cast<long>(std::trunc(V_DATE(&v)))}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::vector<std::string> ListedDates(const VARIANT& list) {
    std::vector<std::string> dates;
    EXPECT_EQ(V_VT(&list), VT_ARRAY | VT_VARIANT);
    if (V_VT(&list) != (VT_ARRAY | VT_VARIANT)) {
        return dates;
    }
    SAFEARRAY* array = V_ARRAY(&list);
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    // An upper bound below 0 keeps the loop from reading any cell if the bound cannot be fetched.
    LONG lower = -1, upper = -2;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    const SafeArrayData<VARIANT> cells(array);
    EXPECT_EQ(cells.Result(), S_OK);
    for (LONG i = 0; SUCCEEDED(cells.Result()) && i <= upper; ++i) {
        const VARIANT& cell = cells.Cells()[i];
        EXPECT_EQ(V_VT(&cell), VT_DATE) << "element " << i;
        EXPECT_EQ(V_DATE(&cell), std::trunc(V_DATE(&cell))) << "midnight, element " << i;
        dates.push_back(DateText(cell));
    }
    return dates;
}

// The new object starts with one reference, which q holds until TearDown.
void ObjectTest::SetUp() { q = new CQuorvel(host); }

void ObjectTest::TearDown() {
    if (q) {
        // Release returns the references left, so anything but 0 means that one was kept
        // elsewhere.
        EXPECT_EQ(q->Release(), 0u);
    }
    EXPECT_EQ(host.Live(), 0);
}

void ObjectTest::SetValue(double serial) { ASSERT_EQ(q->put_Value(DateArg(serial)), S_OK); }

void ObjectTest::SetNull() { ASSERT_EQ(q->put_Value(NullArg()), S_OK); }

double ObjectTest::ValueSerial() {
    VARIANT v;
    EXPECT_EQ(q->get_Value(&v), S_OK);
    EXPECT_EQ(V_VT(&v), VT_DATE);
    return V_DATE(&v);
}

namespace {

constexpr wchar_t ErasKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Nls\\Calendars\\Japanese\\Eras";

}  // namespace

// A missing key is no failure: the constructor calls this before anything has been created.
void PlatformEraList::Remove() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, ErasKey); }

RegKey PlatformEraList::Create() {
    RegKey key;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ErasKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    return key;
}

void PlatformEraList::Import(const std::wstring& lines) {
    wchar_t folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring file = std::wstring(folder) + L"kalvor-eras.reg";
    const std::wstring text = L"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" +
                              std::wstring(ErasKey) + L"]\r\n" + lines;
    // Binary mode writes the UTF-16 units as they are; text mode would put an extra byte before
    // each 0x0A.
    FILE* out = _wfopen(file.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), sizeof(wchar_t), text.size(), out);
    std::fclose(out);
    EXPECT_EQ(RunProcess(L"regedit.exe /s \"" + file + L"\""), 0);
    DeleteFileW(file.c_str());
}
