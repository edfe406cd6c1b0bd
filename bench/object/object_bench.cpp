// Figures for the date object called through its vtable, as an early-bound client calls it.
#include "com/owners.h"
#include "object/quorvel.h"
#include "tests/support/seconds.h"
#include "tests/support/variant_args.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Serves no type information: the benchmark calls only through the vtable.
struct BenchHost final : QuorvelHost {
    void ObjectCreated() override {}
    void ObjectDestroyed() override {}
    HRESULT FetchTypeInfo(LCID, ITypeInfo** ppTInfo) override {
        *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
};

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// A volatile store has to happen, so the compiler cannot drop the work that produced the stored
// value.
volatile LONG sink;

// Call is a template parameter, so the lambda itself can be inlined and little but the measured
// call is left in the loop. The loop index lets a call vary its arguments. If all the calls take
// 0.1 s, the line shows 20000000 calls/s and 50.0 ns/call.
template <typename Call>
void CallsPerSecond(const char* name, Call call) {
    constexpr int calls = 2000000;
    const double start = Seconds();
    for (int i = 0; i < calls; ++i) {
        sink = call(i);
    }
    const double elapsed = Seconds() - start;
    std::printf("%-28s %12.0f calls/s  %7.1f ns/call\n", name, calls / elapsed, elapsed / calls * 1e9);
}

constexpr double FirstFriday = -657434.0;  // 0100-01-01
constexpr double LastFriday = 2958465.0;   // 9999-12-31
// Both bounds are Fridays and both count: (2958465 + 657434) / 7 + 1 = 516558.
constexpr LONG AllFridays = 516558;

}  // namespace

// The cases share one object, so their order matters: the getters read the Value set at the start
// until the put_Value cases replace it, and the business-day cases run once before the extra
// holidays are set and once after.
int main() {
    BenchHost host;
    const ComRef<IQuorvel> owner(new CQuorvel(host));
    IQuorvel* q = owner.Get();
    q->put_Value(DateArg(37756.5));

    // The largest list first, while the process peak still reflects only this call.
    // Wine reports the working-set peak from the process's resident high-water mark.
    const SIZE_T baseline = Memory().PeakWorkingSetSize;
    double best = 1e9;
    LONG count = 0;
    for (int round = 0; round < 10; ++round) {
        // Declared inside the round, so that one list is freed before the next is built and two
        // never add up in the peak. The destructor runs after best is updated, which keeps the
        // freeing out of the time.
        Variant array;
        const double start = Seconds();
        q->EnumWeekdays(DateArg(FirstFriday), DateArg(LastFriday), array.Put(), qrvFriday, qrvAllWeeks, &count);
        best = std::min(best, Seconds() - start);
    }
    // Read before the plain fill below allocates its own 3.9 MB, which could raise the peak as
    // well.
    const SIZE_T enumPeak = Memory().PeakWorkingSetSize - baseline;

    double fillBest = 1e9;
    for (int round = 0; round < 10; ++round) {
        const double start = Seconds();
        // new double[] leaves the elements unset; std::make_unique would zero them first and add a
        // second pass to the time.
        std::unique_ptr<double[]> plain(new double[AllFridays]);
        for (LONG i = 0; i < AllFridays; ++i) {
            plain[i] = FirstFriday + 7.0 * i;
        }
        sink = static_cast<LONG>(plain[AllFridays - 1]);
        fillBest = std::min(fillBest, Seconds() - start);
    }

    std::printf("EnumWeekdays, all Fridays 0100..9999: %ld dates in %.2f ms (best of 10), peak working set +%.1f MB\n",
                static_cast<long>(count), best * 1e3, enumPeak / 1048576.0);
    std::printf("plain fill of %ld doubles (new + loop):  %.2f ms (best of 10), %.1f MB; ratio %.2f\n",
                static_cast<long>(AllFridays), fillBest * 1e3, AllFridays * 8 / 1048576.0, best / fillBest);

    CallsPerSecond("get_FiscalQuarter", [q](int) {
        qrvQuarterConst quarter;
        q->get_FiscalQuarter(&quarter);
        return static_cast<LONG>(quarter);
    });
    // The mask cycles the date through 37000..38023 (2001-04-19 to 2004-02-06), so successive
    // calls do not ask about the same day.
    CallsPerSecond("DayInfo (fiscal, year)", [q](int i) {
        short day;
        q->DayInfo(DateArg(37000.0 + (i & 1023)), qrvFiscalYear, qrvInfoYear, &day);
        return static_cast<LONG>(day);
    });
    CallsPerSecond("MonthTable", [q](int i) {
        short cell;
        q->get_MonthTable(static_cast<short>(i % 42), &cell);
        return static_cast<LONG>(cell);
    });
    // The era getters under each table, the list's lookup beside 6.0's packed code.
    ComRef<IQuorvel2> q2;
    q->QueryInterface(IID_IQuorvel2, q2.PutVoid());
    for (const qrvEraSystemConst setting : {qrvClassicEras, qrvCurrentEras}) {
        // q2 points to the same object as q, so the setting outlasts the loop: the later cases run
        // with qrvCurrentEras.
        q2->put_EraSystem(setting);
        const bool classic = setting == qrvClassicEras;
        CallsPerSecond(classic ? "get_Era (classic)" : "get_Era (current)", [&](int) {
            qrvEraConst era;
            q2->get_Era(&era);
            return static_cast<LONG>(era);
        });
        CallsPerSecond(classic ? "get_FiscalEraYear (classic)" : "get_FiscalEraYear (current)", [&](int) {
            short year;
            q2->get_FiscalEraYear(&year);
            return static_cast<LONG>(year);
        });
        CallsPerSecond(classic ? "get_EraName (classic)" : "get_EraName (current)", [&](int) {
            Bstr name;
            q2->get_EraName(qrvEraKanji, name.Put());
            return static_cast<LONG>(SysStringLen(name.Get()));
        });
    }
    // The ISO week getters beside Weekday, on the same value.
    CallsPerSecond("get_Weekday", [q](int) {
        qrvWeekdayConst weekday;
        q->get_Weekday(&weekday);
        return static_cast<LONG>(weekday);
    });
    // A pointer to a virtual member still dispatches through the vtable, so these calls take the
    // same route as the direct ones.
    const std::pair<const char*, HRESULT (STDMETHODCALLTYPE IQuorvel2::*)(short*)> isoGetters[] = {
        {"get_IsoWeek", &IQuorvel2::get_IsoWeek},
        {"get_IsoYear", &IQuorvel2::get_IsoYear},
        {"get_IsoWeekday", &IQuorvel2::get_IsoWeekday},
        {"get_IsoWeeksInYear", &IQuorvel2::get_IsoWeeksInYear},
    };
    for (const auto& [name, getter] : isoGetters) {
        CallsPerSecond(name, [&, getter = getter](int) {
            short field;
            (q2.Get()->*getter)(&field);
            return static_cast<LONG>(field);
        });
    }
    // A new value before every read: what a read costs when the week date is not yet known.
    CallsPerSecond("put_Value + get_Weekday", [&](int i) {
        q->put_Value(DateArg(37000.0 + (i & 1023)));
        qrvWeekdayConst weekday;
        q->get_Weekday(&weekday);
        return static_cast<LONG>(weekday);
    });
    CallsPerSecond("put_Value + get_IsoWeek", [&](int i) {
        q->put_Value(DateArg(37000.0 + (i & 1023)));
        short week;
        q2->get_IsoWeek(&week);
        return static_cast<LONG>(week);
    });
    // Reads the Value that the previous case left behind: its last index is 1999999, and 1999999 &
    // 1023 is 127, so the date is 37127, 2001-08-24.
    CallsPerSecond("get_IsoWeekDate", [&](int) {
        Bstr text;
        q2->get_IsoWeekDate(text.Put());
        return static_cast<LONG>(SysStringLen(text.Get()));
    });
    // Years run over 1900..2027 and weeks over 1..32, which every ISO year has, so no call asks
    // for a missing week. A date owns nothing, so a plain VARIANT needs no clearing.
    CallsPerSecond("DateFromIsoWeek", [&](int i) {
        VARIANT date;
        q2->DateFromIsoWeek(static_cast<short>(1900 + (i & 127)), static_cast<short>(1 + (i & 31)), 4, &date);
        return static_cast<LONG>(V_DATE(&date));
    });
    // Business days from a Friday: a step and a count of one week, and across the whole range, which costs
    // about what a week does; then again with 100,000 extra holidays spread over the range.
    const double christmas = 46381.0;  // 2026-12-25, a Friday
    auto businessDays = [&](const char* list) {
        std::printf("business days, %s:\n", list);
        CallsPerSecond("  IsBusinessDay", [&](int i) {
            VARIANT_BOOL business;
            q2->IsBusinessDay(DateArg(christmas + (i & 1023)), &business);
            return static_cast<LONG>(business);
        });
        // The long step starts at FirstFriday because it needs nearly the whole range: at five
        // business days a week, 2500000 of them span at least 3500000 of its 3615900 days, and
        // from christmas that would run past LastFriday.
        for (const auto& [name, days] :
             {std::pair{"  AddBusinessDays 5", 5L}, std::pair{"  AddBusinessDays whole", 2500000L}}) {
            CallsPerSecond(name, [&](int) {
                Variant date;
                q2->AddBusinessDays(DateArg(days > 5 ? FirstFriday : christmas), days, date.Put());
                return static_cast<LONG>(V_VT(date.Get()));
            });
        }
        for (const auto& [name, first, last] : {std::tuple{"  BusinessDays week", christmas, christmas + 6},
                                                std::tuple{"  BusinessDays whole", FirstFriday, LastFriday}}) {
            CallsPerSecond(name, [&](int) {
                Variant count;
                q2->BusinessDays(DateArg(first), DateArg(last), count.Put());
                return V_I4(count.Get());
            });
        }
    };
    businessDays("national holidays");
    {
        constexpr ULONG extra = 100000;
        SAFEARRAYBOUND bound{extra, 0};
        SafeArrayRef days(SafeArrayCreate(VT_DATE, 1, &bound));
        {
            // The inner block ends the lock on the elements before the array is passed to
            // put_ExtraHolidays.
            const SafeArrayData<double> cells(days.Get());
            for (ULONG i = 0; i < extra; ++i) {
                // The last date is -657434 + 99999 * 36 = 2942530, still below LastFriday. As 36
                // is one more than five weeks, each date falls one weekday later than the one
                // before, so the list covers weekends and working days alike.
                cells.Cells()[i] = FirstFriday + i * 36.0;  // spread over the range
            }
        }
        // A plain VARIANT that only borrows the array: days still owns it, and a Variant here
        // would destroy it a second time.
        VARIANT list;
        V_VT(&list) = VT_ARRAY | VT_DATE;
        V_ARRAY(&list) = days.Get();
        const double start = Seconds();
        const HRESULT put = q2->put_ExtraHolidays(list);
        std::printf("put_ExtraHolidays of %lu dates: %.2f ms, 0x%08lX\n", static_cast<unsigned long>(extra),
                    (Seconds() - start) * 1e3, static_cast<unsigned long>(put));
    }
    businessDays("national and 100,000 extra holidays");

    // The second date runs over 37000.5..38023.5, so one call in 1024 compares two times of the
    // same day, 37756.25 and 37756.5; the others compare different days.
    CallsPerSecond("Match", [q](int i) {
        qrvDateMatchConst matched;
        q->Match(DateArg(37756.25), DateArg(37000.5 + (i & 1023)), &matched);
        return static_cast<LONG>(matched);
    });
    return 0;
}
