// What the object tests share: a fresh object held through IQuorvel, date arguments built with
// std::chrono (not with the engine under test), and VARIANT helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "object/quorvel.h"
#include "tests/object/test_host.h"

// OLE Automation date of a civil date and time; a date before 1899-12-30 carries its time as the
// magnitude of the fraction.
double Serial(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, double second = 0);

// Civil date of a VT_DATE result as "YYYY-MM-DD", or "NULL" / "type N" for anything else.
std::string DateText(const VARIANT& v);

VARIANT DateArg(double serial);
VARIANT NullArg();
VARIANT Omitted();  // an omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND
VARIANT I2Arg(short value);
VARIANT I4Arg(LONG value);
VARIANT R8Arg(double value);
VARIANT BoolArg(bool value);
// A variable passed by reference, as script engines pass them: VT_BYREF | VT_VARIANT to *target.
VARIANT RefArg(VARIANT* target);

// An owned BSTR VARIANT, cleared on destruction; pass .v to members (they must not free it).
struct TextArg {
    explicit TextArg(const wchar_t* text);
    ~TextArg();
    TextArg(const TextArg&) = delete;
    TextArg& operator=(const TextArg&) = delete;
    VARIANT v;
};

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
