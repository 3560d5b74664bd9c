// SendText through IDispatch::Invoke against the recording desktop: every way a late-bound caller passes its
// arguments, the declared defaults, and the arguments that do not fit.

#include "Class1.h"
#include "RecordingDesktop.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <functional>
#include <string>
#include <vector>

using common::Bstr;
using common::ComPtr;
using kestrow::testing::PostedMessage;
using kestrow::testing::RecordingDesktop;

namespace
{

// The identifier that reaches SendText through Invoke; OtherMembersAreNotFound checks that the
// next number up does not.
constexpr DISPID kSendText = 0x60030000;

// Sets only the type. Each helper below then fills in the matching union member; the by-reference
// ones store the caller's address, so the variable must live until Invoke has returned.
VARIANT Of(VARTYPE vt)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    return v;
}
VARIANT Text(BSTR text)
{
    VARIANT v = Of(VT_BSTR);
    v.bstrVal = text;
    return v;
}
VARIANT TextRef(BSTR* text)
{
    VARIANT v = Of(VT_BSTR | VT_BYREF);
    v.pbstrVal = text;
    return v;
}
VARIANT Flag(VARIANT_BOOL value)
{
    VARIANT v = Of(VT_BOOL);
    v.boolVal = value;
    return v;
}
VARIANT FlagRef(VARIANT_BOOL* value)
{
    VARIANT v = Of(VT_BOOL | VT_BYREF);
    v.pboolVal = value;
    return v;
}
VARIANT VariantRef(VARIANT* value)
{
    VARIANT v = Of(VT_VARIANT | VT_BYREF);
    v.pvarVal = value;
    return v;
}
VARIANT I2(SHORT value)
{
    VARIANT v = Of(VT_I2);
    v.iVal = value;
    return v;
}
VARIANT I4(LONG value)
{
    VARIANT v = Of(VT_I4);
    v.lVal = value;
    return v;
}
VARIANT I4Ref(LONG* value)
{
    VARIANT v = Of(VT_I4 | VT_BYREF);
    v.plVal = value;
    return v;
}
VARIANT R8(double value)
{
    VARIANT v = Of(VT_R8);
    v.dblVal = value;
    return v;
}
// The standard mark for an argument left out, which lets the default apply; VT_EMPTY instead
// counts as a value and reads as false.
VARIANT Omitted()
{
    VARIANT v = Of(VT_ERROR);
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// Storage the by-reference arguments point into; it outlives the call.
struct Storage
{
    // Declared first because samText and boxedSam are initialised from it; it owns the string and
    // they hold the same pointer without freeing it.
    common::Bstr sam{std::wstring(L"Sam")};
    common::Bstr word{std::wstring(L"True")};
    // A plain BSTR variable whose address TextRef can pass on; the test later compares it with sam
    // to see that the call did not replace it.
    BSTR samText = sam.get();
    VARIANT_BOOL yes = VARIANT_TRUE;
    VARIANT_BOOL no = VARIANT_FALSE;
    LONG one = 1;
    VARIANT boxedSam = Text(sam.get());
    VARIANT boxedYes = Flag(VARIANT_TRUE);
    VARIANT boxedNo = Flag(VARIANT_FALSE);
    VARIANT boxedOmitted = Omitted();
    // Points at a member of this same object, so a copied Storage would still refer to the
    // original. Wrapped once more by VariantRef it makes the reference to a reference that is
    // refused.
    VARIANT boxedRef = VariantRef(&boxedSam);
};

} // namespace

// A conversation window with its pane, the program's window in front, and a Class1 seen through IDispatch.
class Class1Invoke : public ::testing::Test
{
  protected:
    // The program's window starts in front, so the foreground after a call tells whether the focus
    // went back to it or stayed with the conversation.
    void SetUp() override
    {
        mainWindow = desktop.AddTopLevel("VestrelMainWindow");
        conversation = desktop.AddTopLevel("IMWindowClass");
        pane = desktop.AddChild(conversation, "DirectUIHWND");
        desktop.foreground = mainWindow;
        ASSERT_EQ(S_OK, kestrow::Class1::Create(desktop, IID_IDispatch, dispatch.put_void()));
    }

    // Calls SendText with the arguments in the caller's order; named ones follow, with their identifiers.
    HRESULT Call(std::vector<VARIANT> args, UINT* argErr = nullptr, EXCEPINFO* info = nullptr,
                 std::vector<DISPID> names = {})
    {
        // rgvarg holds the named arguments first, then the positional ones last-first.
        const size_t positional = args.size() - names.size();
        // For Call({text, flag}, nullptr, nullptr, {2}) there is one positional argument, so
        // rgvarg becomes {flag, text}. There must not be more names than arguments, or the
        // unsigned subtraction above wraps.
        std::vector<VARIANT> rgvarg(args.begin() + positional, args.end());
        rgvarg.insert(rgvarg.end(), args.rbegin() + names.size(), args.rend());
        DISPPARAMS params{rgvarg.data(), names.data(), static_cast<UINT>(rgvarg.size()),
                          static_cast<UINT>(names.size())};
        // Starts with a type other than VT_EMPTY, so the check after the call proves that Invoke
        // reset the result. This holds for refused calls too, since every test that uses Call
        // passes through here.
        VARIANT result = Of(VT_ERROR);
        const HRESULT hr =
            dispatch->Invoke(kSendText, IID_NULL, 0, DISPATCH_METHOD, &params, &result, info, argErr);
        EXPECT_EQ(VT_EMPTY, result.vt);
        return hr;
    }

    // Builds the messages expected at the pane: one WM_CHAR per UTF-16 unit, then the Return key
    // down and up if enter is set. "Sam" with enter gives five messages. The tests compare whole
    // vectors, so order and number count as well.
    std::vector<PostedMessage> Typed(const std::wstring& text, bool enter) const
    {
        std::vector<PostedMessage> messages;
        for (wchar_t unit : text)
            messages.push_back({pane, WM_CHAR, static_cast<WPARAM>(unit), 0, false});
        if (enter)
        {
            messages.push_back({pane, WM_KEYDOWN, VK_RETURN, 0, false});
            messages.push_back({pane, WM_KEYUP, VK_RETURN, 0, false});
        }
        return messages;
    }

    RecordingDesktop desktop;
    HWND mainWindow = nullptr;
    HWND conversation = nullptr;
    HWND pane = nullptr;
    // Declared after desktop and so released before it: the object was created on that desktop,
    // which must still exist when it goes.
    common::ComPtr<IDispatch> dispatch;
    Storage s;
};

// ---- arguments that fit ----

struct AcceptedCase
{
    // Serves as the test's name, so it holds no spaces and is unique in the table.
    const char* name;
    std::function<std::vector<VARIANT>(Storage&)> args;
    const wchar_t* typed;
    bool enter;
    // The opposite of keepFocus: true when the program's window is in front again after the call,
    // false when the conversation stays in front.
    bool previousInFront;
};

class Class1InvokeAccepts : public Class1Invoke, public ::testing::WithParamInterface<AcceptedCase>
{
};

// Runs a row through Invoke and checks its effects on the desktop, not the values read. The
// arguments point into the fixture's own storage, which outlives the call.
TEST_P(Class1InvokeAccepts, TypesTheTextWithTheFlagsGivenOrTheirDefaults)
{
    const AcceptedCase& c = GetParam();
    UINT argErr = 99;

    EXPECT_EQ(S_OK, Call(c.args(s), &argErr));

    EXPECT_EQ(Typed(c.typed, c.enter), desktop.posted);
    EXPECT_EQ(c.previousInFront ? mainWindow : conversation, desktop.foreground);
    // The by-reference arguments are input only: the caller's flag and string pointer must be what
    // they were before the call.
    EXPECT_EQ(VARIANT_TRUE, s.yes);
    EXPECT_EQ(s.sam.get(), s.samText);
}

const AcceptedCase kAcceptedCases[] = {
    {"TextAloneTakesBothDefaults", [](Storage& s) { return std::vector<VARIANT>{Text(s.sam.get())}; }, L"Sam",
     false, false},
    {"TextByReference", [](Storage& s) { return std::vector<VARIANT>{TextRef(&s.samText)}; }, L"Sam", false,
     false},
    {"FlagsByValue",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), Flag(VARIANT_TRUE), Flag(VARIANT_FALSE)};
     },
     L"Sam", true, true},
    {"FlagsByReference",
     [](Storage& s) {
         // The references lead to true and false, so the text is sent and the focus goes back to
         // the program's window.
         return std::vector<VARIANT>{TextRef(&s.samText), FlagRef(&s.yes), FlagRef(&s.no)};
     },
     L"Sam", true, true},
    {"ScriptVariablesPassedAsVariantReferences",
     [](Storage& s) {
         return std::vector<VARIANT>{VariantRef(&s.boxedSam), VariantRef(&s.boxedYes),
                                     VariantRef(&s.boxedNo)};
     },
     L"Sam", true, true},
    {"NumbersAsFlags",
     [](Storage& s) {
         // An integer other than zero is true and zero is false, whatever its width: send is on
         // and keepFocus is off.
         return std::vector<VARIANT>{Text(s.sam.get()), I4(1), I2(0)};
     },
     L"Sam", true, true},
    {"MinusOneAndFractionsAreTrue",
     [](Storage& s) {
         // 0.5 must not be cut down to 0 on the way: keepFocus is true, and the conversation stays
         // in front.
         return std::vector<VARIANT>{Text(s.sam.get()), I2(-1), R8(0.5)};
     },
     L"Sam", true, false},
    {"NumberByReference",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), I4Ref(&s.one)};
     },
     L"Sam", true, false},
    {"OmittedSendTakesItsDefault",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), Omitted(), Flag(VARIANT_FALSE)};
     },
     L"Sam", false, true},
    {"BothFlagsOmittedTakeTheirDefaults",
     [](Storage& s) {
         // The defaults are send false and keepFocus true, so no Return is posted and the
         // conversation stays in front.
         return std::vector<VARIANT>{Text(s.sam.get()), Omitted(), Omitted()};
     },
     L"Sam", false, false},
    {"OmittedFlagInsideAVariantReference",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), Flag(VARIANT_TRUE), VariantRef(&s.boxedOmitted)};
     },
     L"Sam", true, false},
    {"EmptyFlagsAreFalse",
     [](Storage& s) {
         // Compare with the row where both flags are omitted: an empty keepFocus is a given false,
         // not the default true, so the program's window comes back to the front.
         return std::vector<VARIANT>{Text(s.sam.get()), Of(VT_EMPTY), Of(VT_EMPTY)};
     },
     L"Sam", false, true},
    {"EmptyTextTypesNothing",
     [](Storage&) {
         // An empty text is accepted and posts no characters, but send still applies: only the
         // Return key down and up are expected.
         return std::vector<VARIANT>{Of(VT_EMPTY), Flag(VARIANT_TRUE)};
     },
     L"", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Class1InvokeAccepts, ::testing::ValuesIn(kAcceptedCases),
                         [](const ::testing::TestParamInfo<AcceptedCase>& info) { return info.param.name; });

TEST_F(Class1Invoke, NamedArgumentsAreFoundByTheirPosition)
{
    // Identifier 2 is keepFocus. send is not given at all and takes its default, so the text is
    // typed without Return and the focus goes back.
    EXPECT_EQ(S_OK, Call({Text(s.sam.get()), Flag(VARIANT_FALSE)}, nullptr, nullptr, {2}));

    EXPECT_EQ(Typed(L"Sam", false), desktop.posted);
    EXPECT_EQ(mainWindow, desktop.foreground);
}

// ---- arguments that do not fit ----

struct RefusedCase
{
    const char* name;
    std::function<std::vector<VARIANT>(Storage&)> args;
    HRESULT hr;
    // Compared only for DISP_E_TYPEMISMATCH; the 0 in rows with another error is a filler.
    UINT argErr; // index into rgvarg, where the last argument comes first
};

class Class1InvokeRefuses : public Class1Invoke, public ::testing::WithParamInterface<RefusedCase>
{
};

// The three lists must stay empty because the arguments are judged before the desktop is touched:
// a refused call types nothing, asks for no foreground and shows no window.
TEST_P(Class1InvokeRefuses, WithTheReasonAndThePositionAndPostsNothing)
{
    const RefusedCase& c = GetParam();
    UINT argErr = 99;

    EXPECT_EQ(c.hr, Call(c.args(s), &argErr));

    if (c.hr == DISP_E_TYPEMISMATCH)
    {
        EXPECT_EQ(c.argErr, argErr);
    }
    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_TRUE(desktop.shown.empty());
}

const RefusedCase kRefusedCases[] = {
    {"NumberAsText", [](Storage&) { return std::vector<VARIANT>{I4(5)}; }, DISP_E_TYPEMISMATCH, 0},
    {"NullAsText", [](Storage&) { return std::vector<VARIANT>{Of(VT_NULL)}; }, DISP_E_TYPEMISMATCH, 0},
    {"StringAsSend",
     [](Storage& s) {
         // The word "True" is not converted to a boolean. With two arguments send comes first in
         // rgvarg, so the index is 0.
         return std::vector<VARIANT>{Text(s.sam.get()), Text(s.word.get())};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"StringAsSendBeforeAFlag",
     [](Storage& s) {
         // The same mistake with a flag after it: rgvarg is {flag, word, text}, and the index
         // moves to 1.
         return std::vector<VARIANT>{Text(s.sam.get()), Text(s.word.get()), Flag(VARIANT_TRUE)};
     },
     DISP_E_TYPEMISMATCH, 1},
    {"ObjectAsKeepFocus",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), Flag(VARIANT_TRUE), Of(VT_UNKNOWN)};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"VariantReferenceToAVariantReference",
     [](Storage& s) { return std::vector<VARIANT>{VariantRef(&s.boxedRef)}; }, DISP_E_TYPEMISMATCH, 0},
    {"NoArguments", [](Storage&) { return std::vector<VARIANT>{}; }, DISP_E_PARAMNOTOPTIONAL, 0},
    {"OmittedText",
     [](Storage&) {
         // The text has no default, so marking it as omitted fails just as leaving it out does.
         return std::vector<VARIANT>{Omitted(), Flag(VARIANT_TRUE)};
     },
     DISP_E_PARAMNOTOPTIONAL, 0},
    {"FourArguments",
     [](Storage& s) {
         return std::vector<VARIANT>{Text(s.sam.get()), Flag(VARIANT_TRUE), Flag(VARIANT_TRUE),
                                     Flag(VARIANT_TRUE)};
     },
     DISP_E_BADPARAMCOUNT, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Class1InvokeRefuses, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(Class1Invoke, UnknownNamedArgumentIsNotFound)
{
    UINT argErr = 99;

    EXPECT_EQ(DISP_E_PARAMNOTFOUND, Call({Text(s.sam.get()), Flag(VARIANT_TRUE)}, &argErr, nullptr, {7}));

    // The named argument stands first in rgvarg, so the unknown identifier 7 is reported at index
    // 0 although the caller wrote it second.
    EXPECT_EQ(0u, argErr);
    EXPECT_TRUE(desktop.posted.empty());
}

TEST_F(Class1Invoke, OtherMembersAreNotFound)
{
    // The arguments are valid for SendText, so only the member identifier or the kind of call can
    // be the reason for the refusal.
    VARIANT arg = Text(s.sam.get());
    DISPPARAMS params{&arg, nullptr, 1, 0};
    const DISPID members[] = {DISPID_VALUE, 1, 0x60030001, 0x60000000};
    for (const DISPID member : members)
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
                  dispatch->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr))
            << member;
    // The right identifier with the wrong kind of call: SendText is a method and cannot be
    // assigned to as a property.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, dispatch->Invoke(kSendText, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params,
                                                      nullptr, nullptr, nullptr));
    EXPECT_TRUE(desktop.posted.empty());
}

TEST_F(Class1Invoke, BadCallsAreRefused)
{
    VARIANT arg = Text(s.sam.get());
    DISPPARAMS params{&arg, nullptr, 1, 0};
    // Invoke reserves its second parameter, which must be IID_NULL; any other value is refused
    // before the arguments matter.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, dispatch->Invoke(kSendText, IID_IDispatch, 0, DISPATCH_METHOD, &params,
                                                        nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              dispatch->Invoke(kSendText, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));
    DISPPARAMS noArray{nullptr, nullptr, 1, 0};
    EXPECT_EQ(E_INVALIDARG,
              dispatch->Invoke(kSendText, IID_NULL, 0, DISPATCH_METHOD, &noArray, nullptr, nullptr, nullptr));
    EXPECT_TRUE(desktop.posted.empty());
}

// Late-bound callers such as VBScript may set both flags when they use the call as an expression,
// so the extra property flag must not lead to a refusal.
TEST_F(Class1Invoke, MethodCallThatAlsoAsksForAValueWorks)
{
    VARIANT arg = Text(s.sam.get());
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result = Of(VT_EMPTY);

    EXPECT_EQ(S_OK, dispatch->Invoke(kSendText, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                     &result, nullptr, nullptr));

    EXPECT_EQ(Typed(L"Sam", false), desktop.posted);
}

TEST_F(Class1Invoke, OverflowReachesTheCallerAsAnException)
{
    common::Bstr tooLong(std::wstring(32768, L'a'));
    // Zeroed so that strings Invoke leaves unset stay null; SysFreeString accepts null, so the
    // cleanup below works either way.
    EXCEPINFO info{};

    EXPECT_EQ(DISP_E_EXCEPTION, Call({Text(tooLong.get()), Flag(VARIANT_TRUE)}, nullptr, &info));

    // The call itself returns DISP_E_EXCEPTION and the real error moves into scode. The strings
    // belong to the caller, which is why the test frees them.
    EXPECT_EQ(CTL_E_OVERFLOW, info.scode);
    EXPECT_EQ(std::wstring(L"Talbrook.Class1"), std::wstring(info.bstrSource ? info.bstrSource : L""));
    EXPECT_EQ(std::wstring(L"Overflow"), std::wstring(info.bstrDescription ? info.bstrDescription : L""));
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    EXPECT_TRUE(desktop.posted.empty());
}

TEST_F(Class1Invoke, AnEndedHolderWhileTypingReachesTheCallerAsAnExceptionThatSaysWhatToDo)
{
    // The two settings work together: the lock was taken over from a holder that ended, and the
    // conversation still bears the mark of a text being posted. The call then reports the
    // interrupted text instead of typing after it.
    desktop.sendLockOutcome = kestrow::LockWait::TakenOver;
    desktop.marks[conversation].state = kestrow::ConversationMark::Posting;
    EXCEPINFO info{};

    EXPECT_EQ(DISP_E_EXCEPTION, Call({Text(s.sam.get()), Flag(VARIANT_TRUE)}, nullptr, &info));

    EXPECT_EQ(TALBROOK_E_SENDER_ENDED_MID_TEXT, info.scode);
    EXPECT_EQ(std::wstring(L"Talbrook.Class1"), std::wstring(info.bstrSource ? info.bstrSource : L""));
    const std::wstring description = info.bstrDescription ? info.bstrDescription : L"";
    // Only two phrases are looked for, so the rest of the message can change without breaking the
    // test.
    EXPECT_NE(std::wstring::npos,
              description.find(L"Another program stopped while typing into the conversation"));
    EXPECT_NE(std::wstring::npos, description.find(L"part of its text may be left in the input line"));
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    EXPECT_TRUE(desktop.posted.empty());
}

TEST_F(Class1Invoke, OverflowWithoutExceptionInfoIsReturnedAsItIs)
{
    common::Bstr tooLong(std::wstring(32768, L'a'));

    // With no EXCEPINFO to fill, the error cannot travel as an exception, so the same overflow
    // comes back directly as the return value.
    EXPECT_EQ(CTL_E_OVERFLOW, Call({Text(tooLong.get())}));
}
