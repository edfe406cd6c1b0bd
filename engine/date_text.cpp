// Dates as text. A pattern is read once into items (at most one per unit), the minute rule is settled
// over the items, and the text is written into the caller's buffer; a typed-in text is folded into a
// buffer of its own and read by one pass. No step loops more than a fixed number of times per unit.
#include "engine/date_text.h"

#include "engine/calendar.h"
#include "engine/eras.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor {

namespace {

constexpr std::u16string_view KanjiDigits = u"〇一二三四五六七八九";
constexpr char16_t KanjiTen = u'十';
constexpr char16_t KanjiHundred = u'百';
constexpr char16_t KanjiThousand = u'千';
constexpr char16_t Gannen = u'元';
constexpr char16_t FullWidthZero = u'０';

constexpr std::u16string_view MonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                                u"May",       u"June",     u"July",     u"August",
                                                u"September", u"October",  u"November", u"December"};
constexpr std::u16string_view WeekdayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                 u"Thursday", u"Friday", u"Saturday"};
constexpr std::u16string_view KanjiWeekdays = u"日月火水木金土";
constexpr std::u16string_view WeekdaySuffix = u"曜日";

constexpr char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
constexpr bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
constexpr bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// text begins with word, ASCII letters compared without regard to case.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(word[i])) {
            return false;
        }
    }
    return true;
}

// ---- Patterns ----

enum class ItemKind : uint8_t { Literal, Switch, LatinHalfDay, KanjiHalfDay, Token };

struct Item {
    uint16_t begin;   // Literal: the units written are pattern[begin, begin + length)
    uint16_t length;  // Token: the run's length; LatinHalfDay: 5 for AM/PM, 3 for A/P
    ItemKind kind;
    char16_t letter;  // Token: the letter in lower case; LatinHalfDay: the first letter as written
    bool minute;      // an m or mm token that writes the minute
};

struct Pattern {
    std::array<Item, MaxPatternUnits> items;  // every item takes at least one unit
    size_t size = 0;
    bool kanjiNumerals = false;
    bool fullWidth = false;
    bool gannen = false;
    bool fiscal = false;
    bool latinHalfDay = false;
    bool kanjiHalfDay = false;
    bool eraToken = false;
};

constexpr size_t LongestToken(char16_t letter) {
    switch (letter) {
        case u'g':
        case u'y':
        case u'm':
        case u'd':
        case u'a': return 4;
        case u'e':
        case u'h':
        case u'n':
        case u's': return 2;
        default: return 0;
    }
}

bool ReadSwitch(std::u16string_view name, Pattern& pattern) {
    const auto is = [name](std::u16string_view word) {
        return name.size() == word.size() && StartsWithIgnoringCase(name, word);
    };
    if (is(u"dbnum1")) {
        pattern.kanjiNumerals = true;
    } else if (is(u"dbnum3")) {
        pattern.fullWidth = true;
    } else if (is(u"gannen") || is(u"$-ja-jp-x-gannen")) {
        pattern.gannen = true;
    } else if (is(u"fiscal")) {
        pattern.fiscal = true;
    } else if (!is(u"$-411") && !is(u"$-ja-jp")) {
        return false;
    }
    return true;
}

// An m or mm token is the minute when the nearest token before it is h or hh, or the nearest token
// after it is s or ss; literal text, switches and half-day markers are passed over.
void SettleMinutes(Pattern& pattern) {
    const std::span items(pattern.items.data(), pattern.size);
    char16_t before = 0;
    for (Item& item : items) {
        if (item.kind == ItemKind::Token) {
            item.minute = item.letter == u'm' && item.length <= 2 && before == u'h';
            before = item.letter;
        }
    }
    char16_t after = 0;
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (item.kind == ItemKind::Token) {
            item.minute = item.minute || (item.letter == u'm' && item.length <= 2 && after == u's');
            after = item.letter;
        }
    }
}

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// 5 for AM/PM, 3 for A/P at the start of text, in any case; else 0.
size_t LatinHalfDayLength(std::u16string_view text) {
    if (text.empty() || AsciiLower(text[0]) != u'a') {
        return 0;
    }
    return StartsWithIgnoringCase(text, u"am/pm") ? 5 : StartsWithIgnoringCase(text, u"a/p") ? 3 : 0;
}

bool ReadPattern(std::u16string_view text, Pattern& pattern) {
    if (text.size() > MaxPatternUnits) {
        return false;
    }
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        const std::u16string_view rest = text.substr(i);
        Item item{static_cast<uint16_t>(i), 1, ItemKind::Literal, 0, false};
        if (c == u'"') {
            const size_t close = text.find(u'"', i + 1);
            if (close == std::u16string_view::npos) {
                return false;
            }
            item.begin = static_cast<uint16_t>(i + 1);
            item.length = static_cast<uint16_t>(close - i - 1);
            i = close + 1;
        } else if (c == u'\\') {
            if (i + 1 == text.size()) {
                return false;
            }
            const bool pair = i + 2 < text.size() && IsHighSurrogate(text[i + 1]) && IsLowSurrogate(text[i + 2]);
            item.begin = static_cast<uint16_t>(i + 1);
            item.length = pair ? 2 : 1;
            i += 1 + item.length;
        } else if (c == u'[') {
            const size_t close = text.find(u']', i + 1);
            if (close == std::u16string_view::npos || !ReadSwitch(text.substr(i + 1, close - i - 1), pattern)) {
                return false;
            }
            item.kind = ItemKind::Switch;
            i = close + 1;
        } else if (const size_t marker = LatinHalfDayLength(rest); marker > 0) {
            item.kind = ItemKind::LatinHalfDay;
            item.letter = c;
            item.length = static_cast<uint16_t>(marker);
            pattern.latinHalfDay = true;
            i += marker;
        } else if (c == u'午' && rest.starts_with(u"午前/午後")) {
            item.kind = ItemKind::KanjiHalfDay;
            pattern.kanjiHalfDay = true;
            i += 5;
        } else if (IsAsciiLetter(c)) {
            const char16_t letter = AsciiLower(c);
            size_t run = 1;
            while (i + run < text.size() && AsciiLower(text[i + run]) == letter) {
                ++run;
            }
            if (run > LongestToken(letter) || (letter == u'a' && run < 3)) {
                return false;
            }
            item.kind = ItemKind::Token;
            item.letter = letter;
            item.length = static_cast<uint16_t>(run);
            pattern.eraToken = pattern.eraToken || letter == u'g' || letter == u'e';
            i += run;
        } else {
            ++i;
        }
        pattern.items[pattern.size++] = item;
    }
    if (pattern.kanjiNumerals && pattern.fullWidth) {
        return false;
    }
    SettleMinutes(pattern);
    return true;
}

// ---- Writing ----

class Writer {
public:
    explicit Writer(std::span<char16_t, MaxFormattedUnits> out) : out_(out) {}
    void Put(char16_t c) {
        if (length_ < out_.size()) {
            out_[length_++] = c;
        } else {
            full_ = true;
        }
    }
    void Put(std::u16string_view text) {
        for (const char16_t c : text) {
            Put(c);
        }
    }
    size_t Length() const { return length_; }
    bool Full() const { return full_; }

private:
    std::span<char16_t, MaxFormattedUnits> out_;
    size_t length_ = 0;
    bool full_ = false;
};

enum class DigitStyle { Ascii, FullWidth, Kanji };

// value (0..9999) digit by digit, at least width digits.
void PutDigits(Writer& w, int32_t value, int width, DigitStyle style) {
    char16_t digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(value % 10);
        value /= 10;
    } while (value > 0 && n < 4);
    while (n < width) {
        digits[n++] = 0;
    }
    while (n-- > 0) {
        switch (style) {
            case DigitStyle::Ascii: w.Put(static_cast<char16_t>(u'0' + digits[n])); break;
            case DigitStyle::FullWidth: w.Put(static_cast<char16_t>(FullWidthZero + digits[n])); break;
            case DigitStyle::Kanji: w.Put(KanjiDigits[digits[n]]); break;
        }
    }
}

// value (0..9999) in kanji numerals by place: 〇, 十, 十一, 二十五, 百十, 千一, 七千九百八十一.
void PutByPlace(Writer& w, int32_t value) {
    if (value == 0) {
        w.Put(KanjiDigits[0]);
        return;
    }
    static constexpr struct {
        int32_t weight;
        char16_t unit;
    } places[] = {{1000, KanjiThousand}, {100, KanjiHundred}, {10, KanjiTen}};
    for (const auto& place : places) {
        const int32_t digit = value / place.weight % 10;
        if (digit > 1) {
            w.Put(KanjiDigits[digit]);
        }
        if (digit > 0) {
            w.Put(place.unit);
        }
    }
    if (value % 10 != 0) {
        w.Put(KanjiDigits[value % 10]);
    }
}

struct Fields {
    CivilDate date;
    ClockTime time;
    int32_t weekday;  // 0 Sunday .. 6 Saturday
    int32_t year;     // the calendar or fiscal year that the year tokens write
    EraPosition era;
};

class PatternWriter {
public:
    PatternWriter(const Pattern& pattern, std::u16string_view text, const Fields& fields, EraTable eras,
                  std::span<char16_t, MaxFormattedUnits> out)
        : pattern_(pattern), text_(text), fields_(fields), eras_(eras), w_(out) {}

    FormattedDate Write() {
        for (const Item& item : std::span(pattern_.items.data(), pattern_.size)) {
            switch (item.kind) {
                case ItemKind::Literal: w_.Put(text_.substr(item.begin, item.length)); break;
                case ItemKind::Switch: break;
                case ItemKind::LatinHalfDay: PutLatinHalfDay(item); break;
                case ItemKind::KanjiHalfDay: w_.Put(fields_.time.hour < 12 ? u"午前" : u"午後"); break;
                case ItemKind::Token: PutToken(item); break;
            }
        }
        if (w_.Full()) {
            return {FormatOutcome::Invalid, 0};
        }
        return {FormatOutcome::Written, w_.Length()};
    }

private:
    void PutLatinHalfDay(const Item& item) {
        const bool lower = item.letter == u'a';
        const bool pm = fields_.time.hour >= 12;
        w_.Put(static_cast<char16_t>((pm ? u'P' : u'A') + (lower ? 32 : 0)));
        if (item.length == 5) {
            w_.Put(lower ? u'm' : u'M');
        }
    }

    // An era year, month, day or time field: by place with [DBNum1], else padded to width.
    void PutNumber(int32_t value, int width) {
        if (pattern_.kanjiNumerals) {
            PutByPlace(w_, value);
        } else {
            PutDigits(w_, value, width, pattern_.fullWidth ? DigitStyle::FullWidth : DigitStyle::Ascii);
        }
    }

    void PutYear(int32_t value, int width) {
        const DigitStyle style = pattern_.kanjiNumerals ? DigitStyle::Kanji
                                 : pattern_.fullWidth   ? DigitStyle::FullWidth
                                                        : DigitStyle::Ascii;
        PutDigits(w_, value, width, style);
    }

    int32_t Hour() const {
        const int32_t hour = fields_.time.hour;
        if (pattern_.kanjiHalfDay) {
            return hour % 12;
        }
        if (pattern_.latinHalfDay) {
            return hour % 12 == 0 ? 12 : hour % 12;
        }
        return hour;
    }

    void PutToken(const Item& item) {
        const int width = item.length;
        switch (item.letter) {
            case u'g': {
                static constexpr EraNameForm forms[] = {EraNameForm::EnglishShort, EraNameForm::KanjiShort,
                                                        EraNameForm::Kanji, EraNameForm::English};
                w_.Put(eras_.eras[fields_.era.index].names[static_cast<size_t>(forms[width - 1])]);
                break;
            }
            case u'e':
                if (pattern_.gannen && fields_.era.year == 1) {
                    w_.Put(Gannen);
                } else {
                    PutNumber(fields_.era.year, width);
                }
                break;
            case u'y': width <= 2 ? PutYear(fields_.year % 100, 2) : PutYear(fields_.year, 4); break;
            case u'm':
                if (item.minute) {
                    PutNumber(fields_.time.minute, width);
                } else if (width <= 2) {
                    PutNumber(fields_.date.month, width);
                } else {
                    const std::u16string_view name = MonthNames[fields_.date.month - 1];
                    w_.Put(width == 3 ? name.substr(0, 3) : name);
                }
                break;
            case u'd':
                if (width <= 2) {
                    PutNumber(fields_.date.day, width);
                } else {
                    const std::u16string_view name = WeekdayNames[fields_.weekday];
                    w_.Put(width == 3 ? name.substr(0, 3) : name);
                }
                break;
            case u'a':
                w_.Put(KanjiWeekdays[fields_.weekday]);
                if (width == 4) {
                    w_.Put(WeekdaySuffix);
                }
                break;
            case u'h': PutNumber(Hour(), width); break;
            case u'n': PutNumber(fields_.time.minute, width); break;
            case u's': PutNumber(fields_.time.second, width); break;
            default: break;
        }
    }

    const Pattern& pattern_;
    std::u16string_view text_;
    const Fields& fields_;
    EraTable eras_;
    Writer w_;
};

// The day and the time rounded to the nearest second. SecondsFromSerial turns a time of 23:59:59.5
// and later into 0 of the same day; such a time carries into the next day here, except on the range's
// last day, which keeps its last second so that no text names a day past 9999-12-31.
LocalMoment RoundedMoment(double serial) {
    DayNumber day = DayFromSerial(serial);
    ClockSeconds seconds = SecondsFromSerial(serial);
    const double magnitude = std::fabs(serial);
    if (magnitude - std::floor(magnitude) >= 0.5 && seconds < 43200) {
        if (day == LastValidDay) {
            return {day, 86399};
        }
        ++day;
    }
    return {day, seconds};
}

// One era label for the fiscal year beginning in firstMonth of fiscalYear: the era of its last day
// and the year's number in it, or, where that number is below 1 or the last day has no era, the
// era of its first day.
EraPosition FiscalEra(EraTable eras, int32_t fiscalYear, int16_t firstMonth) {
    const auto year = static_cast<int16_t>(fiscalYear);
    const CivilDate last =
        firstMonth == 1
            ? CivilDate{year, 12, 31}
            : CivilDate{static_cast<int16_t>(year + 1), static_cast<int16_t>(firstMonth - 1),
                        DaysInMonthOfYear(static_cast<int16_t>(year + 1), static_cast<int16_t>(firstMonth - 1))};
    const EraPosition atEnd = EraOf(eras, last);
    if (atEnd.index >= 0) {
        const int32_t number = fiscalYear - eras.eras[atEnd.index].firstDay / 10000 + 1;
        if (number >= 1) {
            return {atEnd.index, number};
        }
    }
    return EraOf(eras, {year, firstMonth, 1});
}

}  // namespace

bool IsValidDatePattern(std::u16string_view pattern) {
    Pattern read;
    return ReadPattern(pattern, read);
}

FormattedDate FormatDateText(std::u16string_view pattern, double serial, EraTable eras, int16_t firstMonth,
                             std::span<char16_t, MaxFormattedUnits> out) {
    Pattern read;
    if (!ReadPattern(pattern, read)) {
        return {FormatOutcome::Invalid, 0};
    }
    const LocalMoment moment = RoundedMoment(serial);
    Fields fields{
        CivilFromDay(moment.day), ClockFromSeconds(moment.seconds), WeekdayOfDay(moment.day) - 1, 0, {-1, -1}};
    fields.year = fields.date.year;
    if (read.fiscal && fields.date.month < firstMonth) {
        --fields.year;
    }
    if (read.eraToken) {
        fields.era = read.fiscal ? FiscalEra(eras, fields.year, firstMonth) : EraOf(eras, fields.date);
        if (fields.era.index < 0) {
            return {FormatOutcome::NoEra, 0};
        }
    }
    return PatternWriter(read, pattern, fields, eras, out).Write();
}

// ---- Reading ----

namespace {

constexpr PackedDate ReiwaFirstDay = 20190501;
constexpr size_t MaxEraCodes = 9;

// The folded form of one unit: full-width forms as ASCII, the two other spaces as a space, the era
// squares as the era names, the other zeros as 〇, the dashes as '-', ASCII letters in lower case.
// Appends one or two units to out and answers how many.
size_t Fold(char16_t c, char16_t* out) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        c = static_cast<char16_t>(c - 0xFEE0);
    }
    if (c < 0x80) {
        out[0] = AsciiLower(c);
        return 1;
    }
    const char16_t* square = nullptr;
    switch (c) {
        case 0x3000:
        case 0x00A0: c = u' '; break;
        case 0x25CB:
        case u'零': c = u'〇'; break;
        case 0x30FC:
        case 0x2212:
        case 0x2010:
        case 0x2011: c = u'-'; break;
        case 0x337E: square = u"明治"; break;
        case 0x337D: square = u"大正"; break;
        case 0x337C: square = u"昭和"; break;
        case 0x337B: square = u"平成"; break;
        case 0x32FF: square = u"令和"; break;
        default: break;
    }
    if (square) {
        out[0] = square[0];
        out[1] = square[1];
        return 2;
    }
    out[0] = c;
    return 1;
}

struct FoldedText {
    std::array<char16_t, 2 * MaxParseUnits> units;  // every unit folds to at most two
    size_t size = 0;
    std::u16string_view View() const { return {units.data(), size}; }
};

// text (at most MaxParseUnits units) folded.
void FoldText(std::u16string_view text, FoldedText& out) {
    out.size = 0;
    for (const char16_t c : text) {
        out.size += Fold(c, out.units.data() + out.size);
    }
}

constexpr bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int KanjiDigit(char16_t c) {
    const size_t at = KanjiDigits.find(c);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

bool IsKanjiNumeral(char16_t c) {
    return KanjiDigit(c) >= 0 || c == KanjiTen || c == KanjiHundred || c == KanjiThousand;
}

// [d]千[d]百[d]十[d], each part optional, d one of 一 to九; -1 unless the whole run is that.
int32_t ByPlaceValue(std::u16string_view run) {
    static constexpr struct {
        char16_t unit;
        int32_t weight;
    } places[] = {{KanjiThousand, 1000}, {KanjiHundred, 100}, {KanjiTen, 10}};
    int32_t value = 0;
    size_t i = 0;
    for (const auto& place : places) {
        const int digit = i < run.size() ? KanjiDigit(run[i]) : -1;
        if (digit >= 1 && i + 1 < run.size() && run[i + 1] == place.unit) {
            value += digit * place.weight;
            i += 2;
        } else if (i < run.size() && run[i] == place.unit) {
            value += place.weight;
            i += 1;
        }
    }
    if (i < run.size() && KanjiDigit(run[i]) >= 1) {
        value += KanjiDigit(run[i]);
        ++i;
    }
    return i == run.size() ? value : -1;
}

struct Number {
    int32_t value;  // -1: none
    bool ascii;
    size_t digits;  // ASCII or kanji digits written digit by digit; 0 by place
};

class Reader {
public:
    explicit Reader(std::u16string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    std::u16string_view Rest() const { return text_.substr(pos_); }
    void Skip(size_t n) { pos_ += n; }
    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }
    bool Take(std::u16string_view word) {
        if (!Rest().starts_with(word)) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    // A number of at most maxDigits digits, ASCII or kanji written digit by digit, or a kanji numeral
    // by place.
    Number ReadNumber(size_t maxDigits) {
        const size_t start = pos_;
        if (pos_ < text_.size() && IsAsciiDigit(text_[pos_])) {
            int32_t value = 0;
            while (pos_ < text_.size() && IsAsciiDigit(text_[pos_]) && pos_ - start < maxDigits) {
                value = value * 10 + (text_[pos_++] - u'0');
            }
            if (pos_ < text_.size() && IsAsciiDigit(text_[pos_])) {
                return {-1, true, 0};
            }
            return {value, true, pos_ - start};
        }
        bool byPlace = false;
        while (pos_ < text_.size() && IsKanjiNumeral(text_[pos_])) {
            byPlace = byPlace || KanjiDigit(text_[pos_]) < 0;
            ++pos_;
        }
        const std::u16string_view run = text_.substr(start, pos_ - start);
        if (run.empty() || (pos_ < text_.size() && IsKanjiNumeral(text_[pos_]))) {
            return {-1, false, 0};
        }
        if (byPlace) {
            return {ByPlaceValue(run), false, 0};
        }
        if (run.size() > maxDigits) {
            return {-1, false, 0};
        }
        int32_t value = 0;
        for (const char16_t c : run) {
            value = value * 10 + KanjiDigit(c);
        }
        return {value, false, run.size()};
    }

    // A weekday in parentheses, 1 Sunday .. 7 Saturday; 0 when the text has none here, -1 when what is
    // here is no weekday.
    int32_t ReadWeekday() {
        if (!Take(u"(")) {
            return 0;
        }
        SkipSpace();
        int32_t weekday = -1;
        const size_t kanji = AtEnd() ? std::u16string_view::npos : KanjiWeekdays.find(text_[pos_]);
        if (kanji != std::u16string_view::npos) {
            weekday = static_cast<int32_t>(kanji) + 1;
            ++pos_;
            if (!Take(WeekdaySuffix)) {
                Take(WeekdaySuffix.substr(0, 1));
            }
        } else {
            for (int32_t i = 0; i < 7 && weekday < 0; ++i) {
                const std::u16string_view name = WeekdayNames[i];
                for (const std::u16string_view form : {name, name.substr(0, 3)}) {
                    if (weekday < 0 && StartsWithIgnoringCase(Rest(), form)) {
                        weekday = i + 1;
                        pos_ += form.size();
                    }
                }
            }
        }
        SkipSpace();
        return weekday > 0 && Take(u")") ? weekday : -1;
    }

private:
    std::u16string_view text_;
    size_t pos_ = 0;
};

// The length of name folded when the folded text begins with it, else 0. Folded unit by unit, so that
// a name that differs is left at its first unit.
size_t FoldedPrefixLength(std::u16string_view text, std::u16string_view name) {
    size_t length = 0;
    for (const char16_t c : name) {
        char16_t folded[2];
        const size_t n = Fold(c, folded);
        if (text.size() < length + n || text[length] != folded[0] || (n == 2 && text[length + 1] != folded[1])) {
            return 0;
        }
        length += n;
    }
    return length;
}

// The era whose name (any form, the longest that begins text) begins text: its index and the name's
// length; index -1 when no name matches, or when the longest matching name belongs to two eras.
struct EraName {
    int32_t index;
    size_t length;
};

EraName MatchEraName(std::u16string_view text, EraTable eras) {
    EraName best{-1, 0};
    bool ambiguous = false;
    for (size_t i = 0; i < eras.eras.size(); ++i) {
        for (const std::u16string_view form : eras.eras[i].names) {
            const size_t length = FoldedPrefixLength(text, form);
            if (length == 0) {
                continue;
            }
            if (length > best.length) {
                best = {static_cast<int32_t>(i), length};
                ambiguous = false;
            } else if (length == best.length && best.index != static_cast<int32_t>(i)) {
                ambiguous = true;
            }
        }
    }
    return ambiguous ? EraName{-1, best.length} : best;
}

// An era by its first day and the first day of the next era (or the end of the table for the last).
struct EraSpan {
    PackedDate first;
    PackedDate next;
    bool last;
};

DayNumber ExistingDay(int32_t year, int32_t month, int32_t day) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return NoDay;
    }
    const auto y = static_cast<int16_t>(year);
    const auto m = static_cast<int16_t>(month);
    if (day > DaysInMonthOfYear(y, m)) {
        return NoDay;
    }
    return DayFromCivil({y, m, static_cast<int16_t>(day)});
}

// The day of an era date, on or after the era's first day; after the era's end only when lenient, and
// then up to the last day of the tenth calendar year of the next era.
DayNumber EraDay(EraSpan era, int32_t eraYear, int32_t month, int32_t day, ParseMode mode) {
    const int32_t year = era.first / 10000 + eraYear - 1;
    const DayNumber result = ExistingDay(year, month, day);
    if (result == NoDay) {
        return NoDay;
    }
    const PackedDate packed = year * 10000 + month * 100 + day;
    if (packed < era.first) {
        return NoDay;
    }
    if (packed >= era.next) {
        const PackedDate lenientEnd = (era.next / 10000 + 9) * 10000 + 1231;
        if (era.last || mode == ParseMode::Strict || packed > lenientEnd) {
            return NoDay;
        }
    }
    return result;
}

EraSpan SpanOf(EraTable eras, size_t index) {
    const bool last = index + 1 == eras.eras.size();
    return {eras.eras[index].firstDay, last ? eras.end : eras.eras[index + 1].firstDay, last};
}

// "5081225": the national era codes 1 Meiji .. 5 Reiwa, and with the platform's list its eras after
// Reiwa as 6..9.
DayNumber SevenDigitDay(std::u16string_view digits, EraTable eras, bool systemEras, ParseMode mode) {
    std::array<PackedDate, MaxEraCodes> firsts{};
    size_t count = 0;
    for (const Era& era : CurrentEras().eras) {
        firsts[count++] = era.firstDay;
    }
    if (systemEras) {
        for (const Era& era : eras.eras) {
            if (era.firstDay > ReiwaFirstDay && count < MaxEraCodes) {
                firsts[count++] = era.firstDay;
            }
        }
    }
    const auto code = static_cast<size_t>(digits[0] - u'0');
    if (code < 1 || code > count) {
        return NoDay;
    }
    const auto two = [digits](size_t at) { return (digits[at] - u'0') * 10 + (digits[at + 1] - u'0'); };
    const bool last = code == count;
    const EraSpan span{firsts[code - 1], last ? ErasOpenEnd : firsts[code], last};
    return EraDay(span, two(1), two(3), two(5), mode);
}

}  // namespace

DayNumber ParseDateText(std::u16string_view text, EraTable eras, bool systemEras, ParseMode mode) {
    if (text.size() > MaxParseUnits) {
        return NoDay;
    }
    FoldedText folded;
    FoldText(text, folded);
    std::u16string_view s = folded.View();
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }

    bool allDigits = !s.empty();
    for (const char16_t c : s) {
        allDigits = allDigits && IsAsciiDigit(c);
    }
    if (allDigits) {
        if (s.size() == 8) {
            const auto at = [s](size_t i, size_t n) {
                int32_t v = 0;
                for (size_t k = i; k < i + n; ++k) {
                    v = v * 10 + (s[k] - u'0');
                }
                return v;
            };
            return ExistingDay(at(0, 4), at(4, 2), at(6, 2));
        }
        return s.size() == 7 ? SevenDigitDay(s, eras, systemEras, mode) : NoDay;
    }

    Reader r(s);
    const EraName era = MatchEraName(s, eras);
    int32_t year = -1;
    if (era.length > 0) {
        if (era.index < 0) {
            return NoDay;
        }
        r.Skip(era.length);
        r.SkipSpace();
        year = r.Take(u"元") ? 1 : r.ReadNumber(4).value;
        if (year < 1) {
            return NoDay;
        }
    } else {
        if (r.Take(u"西暦")) {
            r.SkipSpace();
        }
        const Number n = r.ReadNumber(4);
        if (n.value < 0 || (n.ascii ? n.digits != 4 : n.value < 100)) {
            return NoDay;
        }
        year = n.value;
    }

    r.SkipSpace();
    int32_t month = -1;
    int32_t day = -1;
    const std::u16string_view rest = r.Rest();
    const char16_t separator = rest.empty() ? 0 : rest.front();
    if (separator == u'.' || separator == u'/' || separator == u'-') {
        const std::u16string_view sep(&separator, 1);
        r.Skip(1);
        r.SkipSpace();
        month = r.ReadNumber(2).value;
        r.SkipSpace();
        if (!r.Take(sep)) {
            return NoDay;
        }
        r.SkipSpace();
        day = r.ReadNumber(2).value;
    } else if (r.Take(u"年")) {
        r.SkipSpace();
        month = r.ReadNumber(2).value;
        r.SkipSpace();
        if (!r.Take(u"月")) {
            return NoDay;
        }
        r.SkipSpace();
        day = r.ReadNumber(2).value;
        r.SkipSpace();
        if (!r.Take(u"日")) {
            return NoDay;
        }
    } else {
        return NoDay;
    }
    if (month < 0 || day < 0) {
        return NoDay;
    }
    r.SkipSpace();
    const int32_t weekday = r.ReadWeekday();
    if (weekday < 0 || !r.AtEnd()) {
        return NoDay;
    }

    const DayNumber result = era.length > 0
                                 ? EraDay(SpanOf(eras, static_cast<size_t>(era.index)), year, month, day, mode)
                                 : ExistingDay(year, month, day);
    if (result == NoDay || (weekday > 0 && WeekdayOfDay(result) != weekday)) {
        return NoDay;
    }
    return result;
}

}  // namespace kalvor
