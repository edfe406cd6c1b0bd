/*
 * Makes dates from a serial or from a day and seconds, setting all three parts together, and hands
 * the value out as a VT_DATE or VT_NULL VARIANT.
 */
#include "object/date_value.h"

using namespace kalvor;

DateValue DateValue::FromSerial(double serial) {
    return DateValue(serial, DayFromSerial(serial), SecondsFromSerial(serial));
}

DateValue DateValue::FromDayAndSeconds(DayNumber day, ClockSeconds seconds) {
    return DateValue(SerialFromDayAndSeconds(day, seconds), day, seconds);
}

VARIANT DateValue::Variant() const {
    VARIANT v;
    VariantInit(&v);
    if (null_) {
        V_VT(&v) = VT_NULL;
    } else {
        V_VT(&v) = VT_DATE;
        V_DATE(&v) = serial_;
    }
    return v;
}
