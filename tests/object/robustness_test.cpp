// Seeded random arguments of every kind into every member: only the member errors come back, and a
// failing member leaves the object as it was.
#include "tests/object/object_fixture.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <random>

namespace {

// Makes random VARIANTs and owns what they point to until it is destroyed.
class RandomVariants {
public:
    // The seed fixes the sequence, so a failing call number comes back in the next run of the same
    // build. Every choice draws from this one generator, so an extra draw anywhere changes all
    // calls after it.
    explicit RandomVariants(uint32_t seed) : random_(seed) {}

    // The result is a shallow copy: for a text or an array, owned_ holds the same pointer, so a
    // caller must not clear what it gets. With allowReference false, the reference case yields
    // VT_EMPTY instead.
    VARIANT Next(bool allowReference = true) {
        VARIANT v;
        VariantInit(&v);
        // Fourteen equally likely cases. Case 0 keeps the VT_EMPTY from VariantInit, dates take
        // two cases and so come up twice as often, and the default is case 13 alone.
        switch (Pick(14)) {
            case 0: break;
            case 1: V_VT(&v) = VT_NULL; break;
            case 2:
                V_VT(&v) = VT_I2;
                V_I2(&v) = static_cast<short>(random_());
                break;
            case 3:
                V_VT(&v) = VT_I4;
                V_I4(&v) = static_cast<LONG>(random_());
                break;
            case 4:
                V_VT(&v) = VT_R8;
                V_R8(&v) = Double();
                break;
            case 5:
            case 6:
                V_VT(&v) = VT_DATE;
                V_DATE(&v) = Double();
                break;
            case 7: {
                // Mixes dates at both ends of the Automation range, a time alone, numbers, an
                // impossible date and text that is no date.
                static const wchar_t* const texts[] = {L"",         L"garbage", L"2003-05-15",          L"12:30:15",
                                                       L"1e300",    L"-5",      L"9999-12-31 23:59:59", L"0100-01-01",
                                                       L"31/31/31", L"\x263A"};
                V_VT(&v) = VT_BSTR;
                V_BSTR(&v) = SysAllocString(texts[Pick(std::size(texts))]);
                *owned_.emplace_back().Get() = v;
                break;
            }
            case 8:
                V_VT(&v) = VT_BOOL;
                V_BOOL(&v) = Pick(2) ? VARIANT_TRUE : VARIANT_FALSE;
                break;
            case 9:
                V_VT(&v) = VT_ERROR;
                // This error code is how Automation marks an optional argument that was left out.
                V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
                break;
            case 10:
                V_VT(&v) = VT_DISPATCH;
                V_DISPATCH(&v) = nullptr;
                break;
            case 11: {
                // Three elements with lower bound 0: an array of dates, where the members expect a
                // single value.
                SAFEARRAYBOUND bound{3, 0};
                V_VT(&v) = VT_ARRAY | VT_DATE;
                V_ARRAY(&v) = SafeArrayCreate(VT_DATE, 1, &bound);
                *owned_.emplace_back().Get() = v;
                break;
            }
            case 12:
                if (allowReference) {
                    // The target is drawn with references switched off, so nesting ends after one
                    // level.
                    referenced_.push_back(Next(false));
                    V_VT(&v) = VT_BYREF | VT_VARIANT;
                    V_VARIANTREF(&v) = &referenced_.back();
                }
                break;
            default:
                V_VT(&v) = VT_CY;
                // VT_CY counts ten-thousandths, so the factor 1000 gives steps of 0.1 from 0 up to
                // 429496729.5, mostly far beyond the last valid day count, 2958465.
                V_CY(&v).int64 = static_cast<LONGLONG>(random_()) * 1000;
                break;
        }
        return v;
    }

    LONG Number() {
        // Two draws in three come from this list. 65537 and -65535 both have 1 in their low 16
        // bits, so a member that compared only a short would take them for a valid 1.
        static const LONG edges[] = {-1,
                                     0,
                                     1,
                                     2,
                                     3,
                                     4,
                                     7,
                                     8,
                                     12,
                                     13,
                                     32,
                                     33,
                                     64,
                                     65535,
                                     65537,
                                     -65535,
                                     std::numeric_limits<LONG>::min(),
                                     std::numeric_limits<LONG>::max()};
        return Pick(3) ? edges[Pick(std::size(edges))] : static_cast<LONG>(random_());
    }

    // Returns 0 to n - 1; n must not be 0.
    uint32_t Pick(size_t n) { return static_cast<uint32_t>(random_() % n); }

private:
    double Double() {
        // The valid dates run from day -657434 to day 2958465, and the list has a value just
        // inside and just outside each end. 5e9 does not fit in a LONG, -0.5 is noon of day 0
        // because the fraction of a negative date counts forward, and 37756.999994 is about 0.52
        // seconds before midnight.
        static const double edges[] = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       1e300,
                                       -1e300,
                                       2958465.99999,
                                       -657434.99999,
                                       2958466.0,
                                       -657435.0,
                                       5e9,
                                       -5e9,
                                       0.0,
                                       -0.5,
                                       37756.999994};
        if (Pick(2)) {
            return edges[Pick(std::size(edges))];
        }
        // The range overshoots the valid dates by roughly 42000 days at each end, so about one
        // draw in 44 is out of range and the rest are real dates.
        return std::uniform_real_distribution<double>(-700000.0, 3000000.0)(random_);
    }

    std::mt19937 random_;
    std::deque<Variant> owned_;
    // A deque, because push_back leaves existing elements where they are. The VT_BYREF variants
    // hold addresses of these elements, which a growing vector would invalidate.
    std::deque<VARIANT> referenced_;
};

// Everything a member may change.
struct State {
    VARTYPE type;
    // The date is compared bit by bit, so even a change from 0.0 to -0.0 counts. It stays 0 when
    // the value is NULL.
    uint64_t bits;
    // Read along with the value, so that date or time parts which no longer agree with it show up
    // as a change.
    LONG julian;
    short second;
    LONG settings[5];
    // Compares member by member, array elements included, and so ignores the padding that memcmp
    // would trip over.
    bool operator==(const State&) const = default;
};

// Reads through the public getters only. The VARIANT is not cleared afterwards, since a date or
// NULL owns no memory.
State Snapshot(IQuorvel* q) {
    State s{};
    VARIANT value;
    EXPECT_EQ(q->get_Value(&value), S_OK);
    s.type = V_VT(&value);
    if (s.type == VT_DATE) {
        std::memcpy(&s.bits, &V_DATE(&value), sizeof s.bits);
    }
    q->get_JulianDate(&s.julian);
    q->get_Second(&s.second);
    q->get_FirstMonth(reinterpret_cast<qrvMonthConst*>(&s.settings[0]));
    q->get_StartOfWeek(reinterpret_cast<qrvWeekdayConst*>(&s.settings[1]));
    q->get_WeekPattern(reinterpret_cast<qrvWeekPatternConst*>(&s.settings[2]));
    q->get_Hour12Mode(reinterpret_cast<qrvHour12ModeConst*>(&s.settings[3]));
    q->get_MidnightMode(reinterpret_cast<qrvMidnightModeConst*>(&s.settings[4]));
    return s;
}

// Calls member `which` with random arguments; results are freed here.
HRESULT CallMember(IQuorvel* q, RandomVariants& r, uint32_t which) {
    Variant out;
    short s = 0;
    LONG l = 0;
    VARIANT_BOOL b = 0;
    Bstr text;
    HRESULT hr = S_OK;
    // Members 0 to 7 are the puts and may change the object; those from 8 on only read. The test
    // below relies on this split and on there being 25 numbers, so a new member means adjusting
    // both.
    switch (which) {
        case 0: hr = q->put_Value(r.Next()); break;
        case 1: hr = q->put_DateSerial(r.Next()); break;
        case 2: hr = q->put_TimeSerial(r.Next()); break;
        case 3: hr = q->put_FirstMonth(static_cast<qrvMonthConst>(r.Number())); break;
        case 4: hr = q->put_StartOfWeek(static_cast<qrvWeekdayConst>(r.Number())); break;
        case 5: hr = q->put_WeekPattern(static_cast<qrvWeekPatternConst>(r.Number())); break;
        case 6: hr = q->put_Hour12Mode(static_cast<qrvHour12ModeConst>(r.Number())); break;
        case 7: hr = q->put_MidnightMode(static_cast<qrvMidnightModeConst>(r.Number())); break;
        // The cast to short cuts the number: 65537 and -65535 both arrive as 1, and 65535 arrives
        // as -1.
        case 8: hr = q->get_MonthTable(static_cast<short>(r.Number()), &s); break;
        case 9:
            // One call in four passes no result pointer, which is why E_POINTER is among the
            // accepted errors.
            hr = q->DayInfo(r.Next(), static_cast<qrvYearTypeConst>(r.Number()),
                            static_cast<qrvTypeInfoConst>(r.Number()), r.Pick(4) ? &s : nullptr);
            break;
        case 10:
            // Small picks instead of Number() keep the selectors from being wild in most calls, so
            // the outcome depends more often on the random date.
            hr = q->WeekInfo(r.Next(), static_cast<qrvYearTypeConst>(r.Pick(3)),
                             static_cast<qrvTypeInfoConst>(r.Pick(5)), &s);
            break;
        case 11:
            hr = q->StartDate(r.Next(), static_cast<qrvYearTypeConst>(r.Pick(3)),
                              static_cast<qrvPeriodsConst>(r.Number()), out.Get());
            break;
        case 12:
            hr = q->EndDate(r.Next(), static_cast<qrvYearTypeConst>(r.Pick(3)), static_cast<qrvPeriodsConst>(r.Pick(9)),
                            out.Get());
            break;
        case 13:
            hr = q->PickDate(r.Next(), static_cast<short>(r.Number()), static_cast<qrvYearTypeConst>(r.Pick(3)),
                             static_cast<qrvPeriodsConst>(r.Pick(9)), out.Get());
            break;
        case 14:
            hr = q->TotalDays(r.Next(), static_cast<qrvYearTypeConst>(r.Pick(3)),
                              static_cast<qrvPeriodsConst>(r.Pick(9)), r.Pick(4) ? &s : nullptr);
            break;
        case 15:
            hr = q->TotalWeeks(r.Next(), static_cast<qrvYearTypeConst>(r.Pick(3)),
                               static_cast<qrvPeriodsConst>(r.Pick(9)), static_cast<VARIANT_BOOL>(r.Number()), &s);
            break;
        case 16: hr = q->Compare(r.Next(), r.Next(), reinterpret_cast<qrvCompareConst*>(&l)); break;
        case 17: hr = q->Match(r.Next(), r.Next(), reinterpret_cast<qrvDateMatchConst*>(&l)); break;
        case 18: hr = q->InRange(r.Next(), r.Next(), r.Next(), &b); break;
        case 19:
            // Pick(9) gives 0 to 8: the weekdays 1 to 7 and one step past either end. The other
            // half of the calls takes the wilder values of Number().
            hr = q->NextWeekday(r.Next(), static_cast<qrvWeekdayConst>(r.Pick(2) ? r.Pick(9) : r.Number()), out.Get());
            break;
        case 20: hr = q->PrevWeekday(r.Next(), static_cast<qrvWeekdayConst>(r.Pick(9)), out.Get()); break;
        case 21:
            hr = q->SinceMidnight(r.Next(), static_cast<qrvSinceMidnightConst>(r.Pick(2) ? r.Pick(3) : r.Number()), &l);
            break;
        case 22:
            hr = q->EnumWeekdays(r.Next(), r.Next(), out.Get(), static_cast<qrvWeekdayConst>(r.Pick(9)),
                                 static_cast<qrvWeekOfMonthConst>(r.Number()), &l);
            break;
        case 23: hr = q->get_Version(text.Put()); break;
        default: {
            // The getters without arguments, in one sweep.
            qrvMonthConst month;
            qrvHalfConst half;
            qrvQuarterConst quarter;
            qrvEraConst era;
            qrvWeekdayConst weekday;
            qrvPosInMonthConst position;
            qrvAMPMConst ampm;
            // S_OK is 0, so the combined result is S_OK only if every getter returned it. The
            // single | also evaluates all of them, where || would stop at the first non-zero code.
            hr = q->get_Day(&s) | q->get_Century(&s) | q->get_Hour(&s) | q->get_Hour24(&s) | q->get_Minute(&s) |
                 q->get_Second(&s) | q->get_Year(&s) | q->get_EraYear(&s) | q->get_FiscalYear(&s) |
                 q->get_FiscalEraYear(&s) | q->get_Month(&month) | q->get_FiscalMonth(&month) | q->get_Half(&half) |
                 q->get_FiscalHalf(&half) | q->get_Quarter(&quarter) | q->get_FiscalQuarter(&quarter) |
                 q->get_Era(&era) | q->get_FiscalEra(&era) | q->get_Weekday(&weekday) | q->get_PosInMonth(&position) |
                 q->get_AMPM(&ampm) | q->get_IsLeapYear(&b) | q->get_ValueIsNull(&b) | q->get_JulianDate(&l) |
                 q->get_DateSerial(out.Get()) | q->get_TimeSerial(out.Get()) | q->get_Value(out.Get());
            break;
        }
    }
    return hr;
}

TEST_F(ObjectTest, RandomArgumentsIntoEveryMember) {
    RandomVariants random(20030915);
    int failures = 0;
    for (int i = 0; i < 4000; ++i) {
        const uint32_t which = random.Pick(25);
        // One object lives through all 4000 calls, so each call meets the value and settings left
        // by the puts before it, NULL included. The state must therefore be taken anew every time.
        const State before = Snapshot(q);
        const HRESULT hr = CallMember(q, random, which);
        // Any other code fails the test at once, for instance a DISP_E_TYPEMISMATCH passed on from
        // a conversion, or an S_FALSE.
        ASSERT_TRUE(hr == S_OK || hr == QRV_E_INVALIDVALUE || hr == QRV_E_INVALIDINDEX || hr == E_POINTER ||
                    hr == E_OUTOFMEMORY)
            << "member " << which << " call " << i << " hr " << std::hex << hr;
        // A failure must leave the state alone whichever member it came from, so a put has to
        // check its argument before it stores anything. Successful puts are not compared, as
        // changing the state is their job.
        if (FAILED(hr)) {
            ++failures;
            ASSERT_TRUE(Snapshot(q) == before) << "member " << which << " call " << i << " changed the state";
        } else if (which >= 8) {
            ASSERT_TRUE(Snapshot(q) == before) << "member " << which << " call " << i << " only reads";
        }
    }
    // Without this floor the test could pass while hardly any argument was rejected. 4000 calls
    // over 25 members give each about 160.
    EXPECT_GT(failures, 100) << "the arguments must reach the error paths";
}

}  // namespace
