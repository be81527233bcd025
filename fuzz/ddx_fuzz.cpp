// Types any text into the edits of a headless dialog and exchanges it with fields of every
// number type and a string, with range checks, the message boxes answered by a recorder. A text
// is taken exactly when it is a whole number of the field's type (a finite decimal for reals);
// otherwise one box with the type's message shows and the field keeps its value. What the
// dialog writes back into its edits is taken again as the same value.
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/Dialog.h>
#include <vrk07/platform/ui/DialogTemplate.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

namespace {

// The value does three jobs: it picks the case in every switch, is added to kFirstId to give the
// edit's control ID, and bounds the random choice of kind. kKinds must stay last because it is the
// count. A kind without its own cases falls into the default branches, which treat it as the
// string in some switches and as a real in Message.
enum Kind
{
    kInt,
    kUInt,
    kLong,
    kDWord,
    kDouble,
    kFloat,
    kString,
    kKinds
};

constexpr int kFirstId = 101;

// Each exchange touches only the field and edit selected by m_kind, so a leftover text in another
// edit cannot make UpdateData fail.
class Form : public CDialog
{
public:
    int m_nInt = 7;
    UINT m_nUInt = 7;
    long m_nLong = 7;
    DWORD m_dwDWord = 7;
    double m_dDouble = 7;
    float m_fFloat = 7;
    CString m_strText = "seven";
    int m_kind = kInt;
    bool m_bRange = false;
    // m_nHi is also the maximum length when the string is checked; m_nLo plays no part there.
    int m_nLo = 0, m_nHi = 0;
    double m_dLo = 0, m_dHi = 0;

    void DoDataExchange(CDataExchange* pDX) override
    {
        const int id = kFirstId + m_kind;
        switch (m_kind) {
        case kInt:
            // The DDX call stores the value before the DDV call checks it, so a number that parses
            // but is out of range still ends up in the field.
            DDX_Text(pDX, id, m_nInt);
            if (m_bRange)
                DDV_MinMaxInt(pDX, m_nInt, m_nLo, m_nHi);
            break;
        case kUInt:
            DDX_Text(pDX, id, m_nUInt);
            break;
        case kLong:
            DDX_Text(pDX, id, m_nLong);
            break;
        case kDWord:
            DDX_Text(pDX, id, m_dwDWord);
            break;
        case kDouble:
            DDX_Text(pDX, id, m_dDouble);
            if (m_bRange)
                DDV_MinMaxDouble(pDX, m_dDouble, m_dLo, m_dHi);
            break;
        case kFloat:
            DDX_Text(pDX, id, m_fFloat);
            break;
        default:
            DDX_Text(pDX, id, m_strText);
            if (m_bRange)
                DDV_MaxChars(pDX, m_strText, m_nHi);
            break;
        }
    }
};

// The dialog is built on the first call and then kept for the whole process. Field values
// therefore carry over between inputs, and callers must read the current value instead of assuming
// the initial 7.
Form& Dialog()
{
    static Form* form = [] {
        vrk::ui::DialogTemplate t;
        t.dwStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        t.strCaption = "Fields";
        t.cx = 200;
        t.cy = 160;
        for (int k = 0; k < kKinds; ++k) {
            vrk::ui::DialogItemTemplate it;
            it.nID = static_cast<UINT>(kFirstId + k);
            it.strClass = "Edit";
            it.dwStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
            it.x = 7;
            it.y = static_cast<short>(7 + 16 * k);
            it.cx = 150;
            it.cy = 12;
            t.items.push_back(it);
        }
        auto* f = new Form;
        if (!f->CreateIndirect(&t))
            std::abort();
        return f;
    }();
    return *form;
}

// Strips spaces and tabs only. An all-blank text returns early, since substr would throw on npos;
// " +0 " gives b = 1 and a length of 2, so "+0".
std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The whole text as a decimal integer within [lo, hi].
bool WholeNumber(std::string t, long long lo, unsigned long long hi, long double& out)
{
    t = Trimmed(t);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    // One sign has been removed by now, so a second one, as in "+-5", fails here, as does a lone
    // sign.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return false;
    // Negating lo directly would overflow for the smallest value, hence lo + 1 first. With INT_MIN
    // the bound is 2147483647 + 1, so "-2147483648" passes and "-2147483649" does not. With lo at
    // 0, the only negative text let through is a minus zero.
    if (negative ? (lo == 0 ? v != 0 : v > static_cast<unsigned long long>(-(lo + 1)) + 1) : v > hi)
        return false;
    out = negative ? -static_cast<long double>(v) : static_cast<long double>(v);
    return true;
}

bool FiniteDecimal(const std::string& raw, double limit, double& out)
{
    const std::string t = Trimmed(raw);
    // The character filter keeps out "inf", "nan" and hexadecimal forms, which strtod would
    // otherwise accept.
    if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // "1e" is refused because strtod stops at the "e". A text too large for a double becomes
    // infinite and is refused, while "1e-400" underflows and is still taken.
    if (*end || end == t.c_str() || !std::isfinite(v) || std::fabs(v) > limit)
        return false;
    out = v;
    return true;
}

// One common type lets all kinds be compared by the same code. For the string only the length is
// compared.
long double Field(const Form& f, int kind)
{
    switch (kind) {
    case kInt:
        return f.m_nInt;
    case kUInt:
        return f.m_nUInt;
    case kLong:
        return f.m_nLong;
    case kDWord:
        return f.m_dwDWord;
    case kDouble:
        return f.m_dDouble;
    case kFloat:
        return f.m_fFloat;
    default:
        return f.m_strText.GetLength();
    }
}

// The string never gets here, because its text always counts as parsed; the default serves the two
// reals.
const char* Message(int kind)
{
    switch (kind) {
    case kInt:
    case kLong:
        return vrk::ui::kParseInt;
    case kUInt:
    case kDWord:
        return vrk::ui::kParseUInt;
    default:
        return vrk::ui::kParseReal;
    }
}

} // namespace

// Each round sets a random kind, limits and text, works out the expected outcome with the helpers
// above, and aborts if UpdateData, the boxes or the field disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Form& form = Dialog();
    vrk::core::testing::MessageBoxRecorder boxes;
    while (in.remaining_bytes() > 0) {
        form.m_kind = in.ConsumeIntegralInRange(0, kKinds - 1);
        form.m_bRange = in.ConsumeBool();
        form.m_nLo = in.ConsumeIntegral<int>();
        // Small limits fall near the lengths of the texts, which are at most 40 bytes; -1 refuses
        // even an empty string.
        form.m_nHi =
            in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 40) : in.ConsumeIntegral<int>();
        form.m_dLo = in.ConsumeFloatingPoint<double>();
        form.m_dHi = in.ConsumeFloatingPoint<double>();
        const int id = kFirstId + form.m_kind;
        static const char* kTexts[] = {
            "1.7976931348623157e308",
            "-1.7976931348623157e308",
            "1.797693134862316e308",
            "3.4028234e38",
            "-3.4028235e38",
            "1e-400",
            "4294967295",
            "4294967296",
            "2147483647",
            "-2147483648",
            "9223372036854775807",
            "-0",
            " +0 ",
            "1e",
            ".",
            "",
        };
        const std::string text =
            in.ConsumeBool() ? kTexts[in.ConsumeIntegralInRange<size_t>(0, std::size(kTexts) - 1)]
                             : in.ConsumeRandomLengthString(40);
        form.SetDlgItemText(id, CString(text.c_str()));
        CString shown;
        // The prediction uses the text the edit reports back, so a change made by the control
        // itself is not counted as a mismatch.
        form.GetDlgItemText(id, shown);
        const std::string typed(static_cast<const char*>(shown));

        const long double before = Field(form, form.m_kind);
        boxes.Clear();
        const BOOL ok = form.UpdateData(TRUE);

        // What the field's type takes, and whether the range check then refuses it.
        long double expected = 0;
        bool parses = true;
        bool inRange = true;
        double real = 0;
        switch (form.m_kind) {
        case kInt:
            parses = WholeNumber(typed, INT_MIN, INT_MAX, expected);
            inRange = !form.m_bRange || (expected >= form.m_nLo && expected <= form.m_nHi);
            break;
        case kLong:
            parses = WholeNumber(typed, LONG_MIN, LONG_MAX, expected);
            break;
        case kUInt:
        case kDWord:
            // A leading minus is refused for unsigned fields, even in "-0", which WholeNumber
            // alone would take.
            parses = Trimmed(typed).rfind('-', 0) != 0 && WholeNumber(typed, 0, UINT_MAX, expected);
            break;
        case kDouble:
            parses = FiniteDecimal(typed, DBL_MAX, real);
            expected = real;
            inRange = !form.m_bRange || (real >= form.m_dLo && real <= form.m_dHi);
            break;
        case kFloat:
            parses = FiniteDecimal(typed, FLT_MAX, real);
            // Rounded to float as the field is, so the later comparison can be exact.
            expected = static_cast<float>(real);
            break;
        default:
            expected = shown.GetLength();
            inRange = !form.m_bRange || shown.GetLength() <= form.m_nHi;
            break;
        }
        // When parsing fails, inRange was computed from a zero and means nothing; the && and the
        // branch below keep it from mattering.
        if (ok != (parses && inRange))
            std::abort(); // taken or refused against the rules
        if (!parses) {
            if (boxes.Count() != 1 || boxes[0].text != Message(form.m_kind) ||
                Field(form, form.m_kind) != before)
                std::abort(); // a refused text must show its message and change nothing
            continue;
        }
        // Checked for out-of-range values too, since they are stored before being refused.
        if (Field(form, form.m_kind) != expected)
            std::abort(); // the field holds another value than the text
        if (boxes.Count() != (inRange ? 0 : 1))
            std::abort();
        // An out-of-range value would be refused again, so it skips the round trip.
        if (!inRange)
            continue;

        // Written back and taken again: the same value (reals to the digits written).
        form.UpdateData(FALSE);
        const BOOL again = form.UpdateData(TRUE);
        const long double now = Field(form, form.m_kind);
        if (form.m_kind == kDouble || form.m_kind == kFloat) {
            // The tolerance is relative: a double of 1000 may drift by 1e-11, while zero must come
            // back as exactly zero.
            const long double tolerance = form.m_kind == kDouble ? 1e-14L : 1e-5L;
            if (!again || std::fabs(now - expected) > tolerance * std::fabs(expected))
                std::abort(); // the dialog's own text is refused or drifts
        } else if (!again || now != expected) {
            std::abort();
        }
    }
    return 0;
}
