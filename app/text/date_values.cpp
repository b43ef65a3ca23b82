/*
 * Converts Qt dates and times to the day-count doubles the program compares, and to
 * locale-formatted texts for display and folder names. longTimeFormat supplies the time pattern to
 * both generalDateText and timeStampFolderName. The locale texts leave through fromQt, so they
 * come out in the code page.
 */
#include "app/text/date_values.h"

#include <array>

#include "app/text/qt_text.h"

namespace relaywright {

namespace {
const QDate kDateZero(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
} // namespace

DateValue toDateValue(const QDateTime& dateTime)
{
    const QTime time = dateTime.time();
    const int seconds = time.hour() * 3600 + time.minute() * 60 + time.second();
    // 1 January 1900 at 06:00 gives 2 + 21600 / 86400 = 2.25; milliseconds are dropped.
    return static_cast<double>(kDateZero.daysTo(dateTime.date())) + seconds / kSecondsPerDay;
}

DateValue FileTimeToLocalDate(const QDateTime& fileTime)
{
    return toDateValue(fileTime.toLocalTime());
}

std::string MonthName(int32_t month)
{
    static const std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
    // The range is checked before the subtraction, so the index stays within 0 to 11.
    return month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month - 1)] : std::string();
}

QString longTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // With the zone letter gone, "h:mm:ss AP t" ends in a blank, which the trim takes off.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

std::string generalDateText(const QDateTime& dateTime, const QLocale& locale)
{
    const QString text = locale.toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(dateTime.time(), longTimeFormat(locale));
    return fromQt(text);
}

std::string timeOnDateText(const QDateTime& dateTime, const QLocale& locale)
{
    return fromQt(locale.toString(dateTime.time(), QLocale::ShortFormat) + QStringLiteral(" on ") +
                  locale.toString(dateTime.date(), QLocale::ShortFormat));
}

std::string timeStampFolderName(const QDateTime& now, const QLocale& locale)
{
    QString time = locale.toString(now.time(), longTimeFormat(locale));
    // Windows allows no colon in a folder name.
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    const QDate date = now.date();
    return fromQt(
        QStringLiteral("%1-%2-%3 [%4]").arg(date.year()).arg(date.month()).arg(date.day()).arg(time));
}

} // namespace relaywright
