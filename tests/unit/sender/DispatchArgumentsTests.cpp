// Reading SendText's late-bound arguments: every type a flag or the text may come as, by value, by reference
// and inside a VARIANT reference, omitted ones and their defaults, and where a mismatch lies.

#include "DispatchArguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using kestrow::ReadFlag;
using kestrow::ReadSendTextArguments;
using kestrow::ReadText;
using kestrow::SendTextArguments;

namespace
{

// Values the by-reference cases point at; they outlive each case.
struct Values
{
    // The by-reference rows hand out the addresses of these members, so the object has to live
    // until the reader under test has returned. Each test makes its own, and a row may therefore
    // change a member without touching another row.
    VARIANT_BOOL yes = VARIANT_TRUE;
    VARIANT_BOOL no = VARIANT_FALSE;
    CHAR i1 = -3;
    BYTE ui1 = 0;
    SHORT i2 = 1;
    USHORT ui2 = 2;
    LONG i4 = 0;
    ULONG ui4 = 7;
    INT i = 0;
    UINT ui = 9;
    // The low 32 bits are all zero, so a reader that narrowed the value to a LONG would take it
    // for false.
    LONGLONG i8 = 1LL << 40;
    ULONGLONG ui8 = 0;
    // A fraction below one: converting it to an integer before the comparison with zero would give
    // false.
    FLOAT r4 = 0.25f;
    DOUBLE r8 = 0.0;
    CY cy = {};
    DECIMAL dec = {};
    BSTR text = ::SysAllocString(L"Sam");
    VARIANT inner = {};
    VARIANT omitted = {};
    VARIANT nested = {};
    Values()
    {
        // CY counts ten-thousandths, so 10000 is the amount 1.
        cy.int64 = 10000;
        dec.Lo64 = 0;
        inner.vt = VT_BOOL;
        inner.boolVal = VARIANT_TRUE;
        // This is how automation marks an argument the caller left out: an error VARIANT with this
        // code, which is different from VT_EMPTY.
        omitted.vt = VT_ERROR;
        omitted.scode = DISP_E_PARAMNOTFOUND;
        // A reference to a VARIANT. A row that passes the address of nested therefore builds two
        // levels of reference, while one that passes the address of inner builds a single level.
        nested.vt = VT_VARIANT | VT_BYREF;
        nested.pvarVal = &inner;
    }
    // The VARIANTs built from text only borrow it; the string is freed here, once, and no row
    // clears its argument.
    ~Values() { ::SysFreeString(text); }
    // A copy would free the same string a second time, and its nested would still point at the
    // inner of the source.
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;
};

// Builds an argument of the given type with byref as its payload. The members of the VARIANT's
// union share storage, so one pointer parameter serves the reference types; left at null, it gives
// the null-reference rows their argument.
VARIANT Of(VARTYPE vt, void* byref = nullptr)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    v.byref = byref;
    return v;
}

// For by-value arguments: the type is set first, then the callback fills in the union member that
// belongs to it.
template <class Set> VARIANT With(VARTYPE vt, Set set)
{
    VARIANT v = Of(vt);
    set(v);
    return v;
}

// ---- a flag ----

struct FlagCase
{
    // Becomes part of the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P, so
    // it must be unique in its table and hold only letters, digits and underscores.
    const char* name;
    std::function<VARIANT(Values&)> arg;
    HRESULT hr;
    bool flag;
};

class ReadFlagOf : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(ReadFlagOf, GivesItsTruthOrAMismatch)
{
    Values values;
    const FlagCase& c = GetParam();
    const VARIANT arg = c.arg(values);
    // Starts as the opposite of the expected value, so a reader that reports success without
    // writing the flag fails the comparison below.
    bool flag = !c.flag;

    EXPECT_EQ(c.hr, ReadFlag(arg, flag));

    // After a mismatch the flag is not looked at, so the flag column of the refused rows has no
    // effect.
    if (SUCCEEDED(c.hr))
    {
        EXPECT_EQ(c.flag, flag);
    }
}

// Anything other than zero counts as true, whatever its width: VT_BOOL holding 1 rather than
// VARIANT_TRUE, 0x10000 with its low 16 bits clear, 0.5, and a currency of one ten-thousandth.
// Strings, VT_NULL and objects are refused, not converted.
const FlagCase kFlagCases[] = {
    {"Empty", [](Values&) { return Of(VT_EMPTY); }, S_OK, false},
    {"BoolTrue", [](Values&) { return With(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }); }, S_OK,
     true},
    {"BoolOne", [](Values&) { return With(VT_BOOL, [](VARIANT& v) { v.boolVal = 1; }); }, S_OK, true},
    {"BoolFalse", [](Values&) { return With(VT_BOOL, [](VARIANT& v) { v.boolVal = 0; }); }, S_OK, false},
    {"BoolByReference", [](Values& s) { return Of(VT_BOOL | VT_BYREF, &s.yes); }, S_OK, true},
    {"FalseByReference", [](Values& s) { return Of(VT_BOOL | VT_BYREF, &s.no); }, S_OK, false},
    {"I1", [](Values&) { return With(VT_I1, [](VARIANT& v) { v.cVal = -1; }); }, S_OK, true},
    {"I1ByReference", [](Values& s) { return Of(VT_I1 | VT_BYREF, &s.i1); }, S_OK, true},
    {"UI1", [](Values&) { return With(VT_UI1, [](VARIANT& v) { v.bVal = 0; }); }, S_OK, false},
    {"UI1ByReference", [](Values& s) { return Of(VT_UI1 | VT_BYREF, &s.ui1); }, S_OK, false},
    {"I2MinusOne", [](Values&) { return With(VT_I2, [](VARIANT& v) { v.iVal = -1; }); }, S_OK, true},
    {"I2ByReference", [](Values& s) { return Of(VT_I2 | VT_BYREF, &s.i2); }, S_OK, true},
    {"UI2", [](Values&) { return With(VT_UI2, [](VARIANT& v) { v.uiVal = 0; }); }, S_OK, false},
    {"UI2ByReference", [](Values& s) { return Of(VT_UI2 | VT_BYREF, &s.ui2); }, S_OK, true},
    {"I4", [](Values&) { return With(VT_I4, [](VARIANT& v) { v.lVal = 1; }); }, S_OK, true},
    {"I4ByReference", [](Values& s) { return Of(VT_I4 | VT_BYREF, &s.i4); }, S_OK, false},
    {"UI4", [](Values&) { return With(VT_UI4, [](VARIANT& v) { v.ulVal = 0x10000; }); }, S_OK, true},
    {"UI4ByReference", [](Values& s) { return Of(VT_UI4 | VT_BYREF, &s.ui4); }, S_OK, true},
    {"Int", [](Values&) { return With(VT_INT, [](VARIANT& v) { v.intVal = 0; }); }, S_OK, false},
    {"IntByReference", [](Values& s) { return Of(VT_INT | VT_BYREF, &s.i); }, S_OK, false},
    {"UInt", [](Values&) { return With(VT_UINT, [](VARIANT& v) { v.uintVal = 3; }); }, S_OK, true},
    {"UIntByReference", [](Values& s) { return Of(VT_UINT | VT_BYREF, &s.ui); }, S_OK, true},
    {"I8HighBitsOnly", [](Values&) { return With(VT_I8, [](VARIANT& v) { v.llVal = 1LL << 40; }); }, S_OK,
     true},
    {"I8ByReference", [](Values& s) { return Of(VT_I8 | VT_BYREF, &s.i8); }, S_OK, true},
    {"UI8", [](Values&) { return With(VT_UI8, [](VARIANT& v) { v.ullVal = 0; }); }, S_OK, false},
    {"UI8ByReference", [](Values& s) { return Of(VT_UI8 | VT_BYREF, &s.ui8); }, S_OK, false},
    {"R4Fraction", [](Values&) { return With(VT_R4, [](VARIANT& v) { v.fltVal = 0.5f; }); }, S_OK, true},
    {"R4ByReference", [](Values& s) { return Of(VT_R4 | VT_BYREF, &s.r4); }, S_OK, true},
    {"R8Zero", [](Values&) { return With(VT_R8, [](VARIANT& v) { v.dblVal = 0.0; }); }, S_OK, false},
    {"R8ByReference", [](Values& s) { return Of(VT_R8 | VT_BYREF, &s.r8); }, S_OK, false},
    {"Currency", [](Values&) { return With(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 1; }); }, S_OK, true},
    {"CurrencyByReference", [](Values& s) { return Of(VT_CY | VT_BYREF, &s.cy); }, S_OK, true},
    {"DecimalHighPart",
     [](Values&) {
         // decVal overlays the whole VARIANT and its reserved word shares storage with vt, so the
         // type is written after the number. The value sits in Hi32, which shows that the test for
         // zero has to look beyond the low 64 bits.
         VARIANT v = Of(VT_EMPTY);
         v.decVal.Hi32 = 1;
         v.vt = VT_DECIMAL;
         return v;
     },
     S_OK, true},
    {"DecimalByReference", [](Values& s) { return Of(VT_DECIMAL | VT_BYREF, &s.dec); }, S_OK, false},
    {"InsideAVariantReference", [](Values& s) { return Of(VT_VARIANT | VT_BYREF, &s.inner); }, S_OK, true},
    {"NullReference", [](Values&) { return Of(VT_BOOL | VT_BYREF, nullptr); }, DISP_E_TYPEMISMATCH, false},
    {"String", [](Values& s) { return With(VT_BSTR, [&](VARIANT& v) { v.bstrVal = s.text; }); },
     DISP_E_TYPEMISMATCH, false},
    {"Null", [](Values&) { return Of(VT_NULL); }, DISP_E_TYPEMISMATCH, false},
    {"Object", [](Values&) { return Of(VT_UNKNOWN); }, DISP_E_TYPEMISMATCH, false},
    {"TwoVariantReferencesDeep", [](Values& s) { return Of(VT_VARIANT | VT_BYREF, &s.nested); },
     DISP_E_TYPEMISMATCH, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadFlagOf, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

// ---- the text ----

struct TextCase
{
    const char* name;
    std::function<VARIANT(Values&)> arg;
    HRESULT hr;
    // The comparison is by pointer, so an equal copy of the string would not pass.
    bool isTheString; // true: the caller's string itself; false: the empty text (null)
};

class ReadTextOf : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ReadTextOf, BorrowsTheCallersStringOrGivesAMismatch)
{
    Values values;
    const TextCase& c = GetParam();
    const VARIANT arg = c.arg(values);
    // A marker that is neither null nor the caller's string, so leaving the output unwritten fails
    // both kinds of successful row. It is only compared, never read as a string.
    BSTR text = reinterpret_cast<BSTR>(&values);

    EXPECT_EQ(c.hr, ReadText(arg, text));

    if (SUCCEEDED(c.hr))
    {
        EXPECT_EQ(c.isTheString ? values.text : nullptr, text);
    }
}

const TextCase kTextCases[] = {
    {"ByValue", [](Values& s) { return With(VT_BSTR, [&](VARIANT& v) { v.bstrVal = s.text; }); }, S_OK, true},
    {"ByReference", [](Values& s) { return Of(VT_BSTR | VT_BYREF, &s.text); }, S_OK, true},
    {"InsideAVariantReference",
     [](Values& s) {
         // Turns the boolean inner into a string for this row; the Values object belongs to this
         // one test, so the flag rows still see their boolean.
         s.inner = With(VT_BSTR, [&](VARIANT& v) { v.bstrVal = s.text; });
         return Of(VT_VARIANT | VT_BYREF, &s.inner);
     },
     S_OK, true},
    {"EmptyIsTheEmptyText", [](Values&) { return Of(VT_EMPTY); }, S_OK, false},
    {"NullReference", [](Values&) { return Of(VT_BSTR | VT_BYREF, nullptr); }, DISP_E_TYPEMISMATCH, false},
    {"Number", [](Values&) { return With(VT_I4, [](VARIANT& v) { v.lVal = 5; }); }, DISP_E_TYPEMISMATCH,
     false},
    {"Boolean", [](Values& s) { return Of(VT_BOOL | VT_BYREF, &s.yes); }, DISP_E_TYPEMISMATCH, false},
    {"Null", [](Values&) { return Of(VT_NULL); }, DISP_E_TYPEMISMATCH, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadTextOf, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// ---- the three together ----

VARIANT Text(BSTR text)
{
    return With(VT_BSTR, [&](VARIANT& v) { v.bstrVal = text; });
}
VARIANT Flag(VARIANT_BOOL value)
{
    return With(VT_BOOL, [&](VARIANT& v) { v.boolVal = value; });
}
VARIANT Omitted()
{
    return With(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
}

// One call as the caller writes it, with the results expected. send, keepFocus and the text are
// compared only when hr is a success; argError is compared in every row.
struct CallCase
{
    const char* name;
    // In the caller's order; the last `named.size()` of them are named, with these positions.
    std::function<std::vector<VARIANT>(Values&)> args;
    // Position 0 is the text, 1 is send and 2 is keepFocus. There must not be more entries here
    // than arguments, since the test subtracts the two counts as unsigned numbers.
    std::vector<DISPID> named;
    HRESULT hr;
    bool send;
    bool keepFocus;
    UINT argError; // index into rgvarg (named first, then the positional ones last-first); 99: left alone
};

class ReadSendTextArgumentsOf : public ::testing::TestWithParam<CallCase>
{
};

TEST_P(ReadSendTextArgumentsOf, FindsEachArgumentAndItsDefault)
{
    Values values;
    const CallCase& c = GetParam();
    std::vector<VARIANT> args = c.args(values);
    // The row is const, while DISPPARAMS takes pointers to non-const data, so the test works on
    // copies of its own.
    std::vector<DISPID> named = c.named;
    const size_t positional = args.size() - named.size();
    // Named arguments keep their order at the front and the positional ones follow in reverse. For
    // the arguments {text, flag} with named {2}, positional is 1, so rgvarg becomes {flag, text}
    // and index 0 belongs to position 2.
    std::vector<VARIANT> rgvarg(args.begin() + positional, args.end());
    rgvarg.insert(rgvarg.end(), args.rbegin() + named.size(), args.rend());
    // Without arguments both counts are 0 and the data pointers may be null. That row expects
    // DISP_E_PARAMNOTOPTIONAL, so an empty list counts as a missing text and not as a malformed
    // call.
    const DISPPARAMS params{rgvarg.data(), named.data(), static_cast<UINT>(rgvarg.size()),
                            static_cast<UINT>(named.size())};
    SendTextArguments read;
    // No row can produce index 99, so finding it afterwards proves that the reader left the index
    // alone.
    UINT argError = 99;

    EXPECT_EQ(c.hr, ReadSendTextArguments(params, read, argError));

    EXPECT_EQ(c.argError, argError);
    if (SUCCEEDED(c.hr))
    {
        // A pointer comparison again: the text read is the caller's own string. Each successful
        // row passes values.text, so the table needs no column for it.
        EXPECT_EQ(values.text, read.text);
        EXPECT_EQ(c.send, read.send);
        EXPECT_EQ(c.keepFocus, read.keepFocus);
    }
}

const CallCase kCallCases[] = {
    {"TextAloneTakesBothDefaults",
     [](Values& s) { return std::vector<VARIANT>{Text(s.text)}; },
     {},
     S_OK,
     false,
     true,
     99},
    {"AllThreePositional",
     [](Values& s) {
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Flag(VARIANT_FALSE)};
     },
     {},
     S_OK,
     true,
     false,
     99},
    {"OmittedSendKeepsItsDefault",
     [](Values& s) {
         return std::vector<VARIANT>{Text(s.text), Omitted(), Flag(VARIANT_FALSE)};
     },
     {},
     S_OK,
     false,
     false,
     99},
    {"OmittedInsideAVariantReference",
     [](Values& s) {
         // The omitted mark is recognised through one VARIANT reference too, so keepFocus falls
         // back to true.
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Of(VT_VARIANT | VT_BYREF, &s.omitted)};
     },
     {},
     S_OK,
     true,
     true,
     99},
    {"KeepFocusNamed",
     [](Values& s) {
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_FALSE)};
     },
     {2},
     S_OK,
     false,
     false,
     99},
    {"AllNamedInAnyOrder",
     [](Values& s) {
         // With everything named nothing is reversed: rgvarg keeps this order, and the identifiers
         // 2, 1 and 0 lead to keepFocus, send and text.
         return std::vector<VARIANT>{Flag(VARIANT_FALSE), Flag(VARIANT_TRUE), Text(s.text)};
     },
     {2, 1, 0},
     S_OK,
     true,
     false,
     99},
    {"NoArguments",
     [](Values&) { return std::vector<VARIANT>{}; },
     {},
     DISP_E_PARAMNOTOPTIONAL,
     false,
     true,
     99},
    {"OmittedText",
     [](Values&) {
         // A text marked as omitted gives the same error as no text at all, and the index stays
         // untouched.
         return std::vector<VARIANT>{Omitted(), Flag(VARIANT_TRUE)};
     },
     {},
     DISP_E_PARAMNOTOPTIONAL,
     false,
     true,
     99},
    {"OnlyFlagsNamed",
     [](Values&) { return std::vector<VARIANT>{Flag(VARIANT_TRUE)}; },
     {1},
     DISP_E_PARAMNOTOPTIONAL,
     false,
     true,
     99},
    {"FourArguments",
     [](Values& s) {
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Flag(VARIANT_TRUE),
                                     Flag(VARIANT_TRUE)};
     },
     {},
     DISP_E_BADPARAMCOUNT,
     false,
     true,
     99},
    {"TextMismatchLiesAtTheLastIndex",
     [](Values&) {
         // Reversed, the VT_NULL text comes last of three, at index 2.
         return std::vector<VARIANT>{Of(VT_NULL), Flag(VARIANT_TRUE), Flag(VARIANT_TRUE)};
     },
     {},
     DISP_E_TYPEMISMATCH,
     false,
     true,
     2},
    {"SendMismatchLiesBeforeTheLastFlag",
     [](Values& s) {
         // The string given for send sits in the middle, which is index 1 in either direction.
         return std::vector<VARIANT>{Text(s.text), Text(s.text), Flag(VARIANT_TRUE)};
     },
     {},
     DISP_E_TYPEMISMATCH,
     false,
     true,
     1},
    {"KeepFocusMismatchLiesFirst",
     [](Values& s) {
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Of(VT_UNKNOWN)};
     },
     {},
     DISP_E_TYPEMISMATCH,
     false,
     true,
     0},
    {"NamedMismatchLiesAtItsName",
     [](Values& s) {
         // The text is the only positional argument, so rgvarg is {flag, null, text}. The VT_NULL
         // carries identifier 1, which is send, and lies at index 1.
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Of(VT_NULL)};
     },
     {2, 1},
     DISP_E_TYPEMISMATCH,
     false,
     true,
     1},
    {"UnknownNameLiesAtItsIndex",
     [](Values& s) {
         // No parameter has position 7; the flag carrying it comes first in rgvarg, so the index
         // is 0.
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE)};
     },
     {7},
     DISP_E_PARAMNOTFOUND,
     false,
     true,
     0},
    {"NameGivenTwice",
     [](Values& s) {
         // Both flags claim send. The first claim stands and the second, at index 1, is reported.
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE), Flag(VARIANT_TRUE)};
     },
     {1, 1},
     DISP_E_PARAMNOTFOUND,
     false,
     true,
     1},
    {"NamePositionTakenByAPositionalArgument",
     [](Values& s) {
         // The positional text already fills position 0, so the flag named 0 is the one reported,
         // at index 0.
         return std::vector<VARIANT>{Text(s.text), Flag(VARIANT_TRUE)};
     },
     {0},
     DISP_E_PARAMNOTFOUND,
     false,
     true,
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadSendTextArgumentsOf, ::testing::ValuesIn(kCallCases),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// The counts contradict the arrays in three ways: an argument without an array, more names than
// arguments, and a name without an identifier array. One argError serves all three calls, so the
// final 99 shows that none of them wrote it.
TEST(ReadSendTextArguments, MalformedParametersAreInvalid)
{
    VARIANT arg = Flag(VARIANT_TRUE);
    SendTextArguments read;
    UINT argError = 99;
    const DISPPARAMS noArray{nullptr, nullptr, 1, 0};
    const DISPPARAMS moreNamedThanGiven{&arg, nullptr, 0, 1};
    const DISPPARAMS namedWithoutNames{&arg, nullptr, 1, 1};

    EXPECT_EQ(E_INVALIDARG, ReadSendTextArguments(noArray, read, argError));
    EXPECT_EQ(E_INVALIDARG, ReadSendTextArguments(moreNamedThanGiven, read, argError));
    EXPECT_EQ(E_INVALIDARG, ReadSendTextArguments(namedWithoutNames, read, argError));
    EXPECT_EQ(99u, argError);
}

} // namespace
