#pragma once
// Date values as the program stores and compares them: days since
// 30 December 1899 with the time of day as the fraction, in local time, to
// the whole second.

#include <cstdint>
#include <string>
#include <string_view>

#include <QDateTime>
#include <QLocale>

namespace relaywright {

using DateValue = double;

DateValue toDateValue(const QDateTime& dateTime);
// A file time (UTC) as a local date value.
DateValue FileTimeToLocalDate(const QDateTime& fileTime);

// "January" to "December" for 1 to 12, else empty.
std::string MonthName(int32_t month);

// The locale's long time format without its time-zone field ("h:mm:ss AP").
QString longTimeFormat(const QLocale& locale);
// The general date form: the short date and the long time.
std::string generalDateText(const QDateTime& dateTime, const QLocale& locale = QLocale::system());

// "<time> on <date>", both in the locale's short format: when an auto-save
// file was written.
std::string timeOnDateText(const QDateTime& dateTime, const QLocale& locale = QLocale::system());

// year-month-day [time] with no leading zeros and "-" for every ":" of the
// time (2024-3-5 [10-15-30 AM]).
std::string timeStampFolderName(const QDateTime& now, const QLocale& locale);

} // namespace relaywright
