// The object's value: NULL, or an OLE Automation date kept with its day number and clock seconds, which
// are split once, where the value is made, so that the three never disagree.
#pragma once

#include "engine/calendar.h"

#include <windows.h>
#include <oaidl.h>

class DateValue {
public:
    DateValue() = default;  // NULL
    // The date exactly as given, split with DayFromSerial and SecondsFromSerial.
    static DateValue FromSerial(double serial);
    // The whole-second date of a day and a time of day.
    static DateValue FromDayAndSeconds(kalvor::DayNumber day, kalvor::ClockSeconds seconds);

    bool IsNull() const { return null_; }
    kalvor::DayNumber Day() const { return day_; }             // NullDay when NULL
    kalvor::ClockSeconds Seconds() const { return seconds_; }  // NullSeconds when NULL
    double Serial() const { return serial_; }                  // 0 when NULL
    // VT_DATE, or VT_NULL; it owns no memory.
    VARIANT Variant() const;

private:
    DateValue(double serial, kalvor::DayNumber day, kalvor::ClockSeconds seconds)
        : null_(false), serial_(serial), day_(day), seconds_(seconds) {}

    bool null_ = true;
    double serial_ = 0.0;
    kalvor::DayNumber day_ = kalvor::NullDay;
    kalvor::ClockSeconds seconds_ = kalvor::NullSeconds;
};
