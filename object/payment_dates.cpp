// PaymentDate: the day a sale or purchase is paid under closing-day terms (締め日・支払日).
#include "engine/payment_dates.h"

#include "object/quorvel.h"

using namespace kalvor;

HRESULT CQuorvel::PaymentDate(VARIANT Date, short ClosingDay, short MonthsLater, short PayDay, qrvRollConst Roll,
                              VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    // Set before the arguments are examined, so each later return without a day leaves Null in the
    // caller's VARIANT.
    V_VT(pDate) = VT_NULL;
    const PaymentTerms terms{ClosingDay, MonthsLater, PayDay, static_cast<kalvor::Roll>(Roll)};
    DateValue date;
    // Fills date from the Date argument, so date.Day() below may be read only once this proceeds.
    if (const Opening opened = OpenDateArguments({{Date, date}}, AreValidPaymentTerms(terms), DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // NoDay is not an error here: the result stays Null and the call still returns S_OK.
    if (const DayNumber paid = PaymentDayOf(CalendarInForce(), date.Day(), terms); paid != NoDay) {
        DateVariantFromDay(*pDate, paid);
    }
    return S_OK;
}
