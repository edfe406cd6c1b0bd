// What the object tests share: a fresh object held through IQuorvel (and IQuorvel2 or IQuorvel3), date
// arguments built with std::chrono (not with the engine under test), and the platform's era list.
#pragma once

#include "object/quorvel.h"
#include "tests/object/test_host.h"
#include "tests/support/variant_args.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// OLE Automation date of a civil date and time; a date before 1899-12-30 carries its time as the
// magnitude of the fraction.
double Serial(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, double second = 0);

// Civil date of a VT_DATE result as "YYYY-MM-DD", or "NULL" / "type N" for anything else.
std::string DateText(const VARIANT& v);

// The dates of a list that a member hands to scripts, as DateText gives them; each element must be a VT_DATE
// at midnight in a VT_ARRAY | VT_VARIANT of one dimension with lower bound 0 (a failure otherwise).
std::vector<std::string> ListedDates(const VARIANT& list);

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetValue(double serial);
    void SetNull();
    double ValueSerial();

    TestHost host;
    IQuorvel* q = nullptr;
};

// The same object also held through IQuorvel2, for the members that only it has.
class Object2Test : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        ASSERT_EQ(q->QueryInterface(IID_IQuorvel2, q2.PutVoid()), S_OK);
    }
    void TearDown() override {
        q2.Reset();
        ObjectTest::TearDown();
    }

    ComRef<IQuorvel2> q2;
};

// The same object also held through IQuorvel3.
class Object3Test : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        ASSERT_EQ(q->QueryInterface(IID_IQuorvel3, q3.PutVoid()), S_OK);
    }
    void TearDown() override {
        q3.Reset();
        ObjectTest::TearDown();
    }

    ComRef<IQuorvel3> q3;
};

// The platform's era list in this build tree's Wine prefix, written as a tester would: none while it lives
// unless imported, and none after it.
class PlatformEraList {
public:
    PlatformEraList() { Remove(); }
    ~PlatformEraList() { Remove(); }
    PlatformEraList(const PlatformEraList&) = delete;
    PlatformEraList& operator=(const PlatformEraList&) = delete;

    static void Remove();
    // The key, created empty if it is missing, open for writing values.
    static RegKey Create();
    // Imports a .reg file in UTF-16, as Windows' guidance for testing a new era has it: `lines` are the
    // values, each "\"YYYY MM DD\"=..." with CR LF, and end with an empty line.
    static void Import(const std::wstring& lines);
};
