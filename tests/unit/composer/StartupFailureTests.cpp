// What the user reads when the conversation sender cannot be created.
#include "StartupFailure.h"

#include "Errors.h"

#include <gtest/gtest.h>

namespace vestrel
{
namespace
{

struct CreationErrorCase
{
    HRESULT hr;
    const wchar_t* number;
    const wchar_t* ownDescription;
};

class SenderCreationFailure : public ::testing::TestWithParam<CreationErrorCase>
{
};

// Each likely error carries a description: the system's where it has one, else the program's own.
TEST_P(SenderCreationFailure, GivesTheNumberADescriptionAndTheFix)
{
    const CreationErrorCase& c = GetParam();
    const std::wstring text = SenderCreationFailureText(c.hr);
    EXPECT_NE(text.find(L"The conversation sender could not be created"), std::wstring::npos);
    EXPECT_NE(text.find(std::wstring(L"Error ") + c.number + L": "), std::wstring::npos) << c.number;
    const std::wstring system = common::DescribeHresult(c.hr);
    EXPECT_NE(text.find(system.empty() ? c.ownDescription : system), std::wstring::npos);
    EXPECT_NE(text.find(L"put Kestrow.dll back beside Vestrel.exe, or reinstall"), std::wstring::npos);
    EXPECT_NE(text.find(L"\"regsvr32 /n /i:user Kestrow.dll\""), std::wstring::npos);
    EXPECT_NE(text.find(L"\"regsvr32 Kestrow.dll\""), std::wstring::npos);
    EXPECT_NE(text.find(L"from the program's folder"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(
    LikelyErrors, SenderCreationFailure,
    ::testing::Values(CreationErrorCase{REGDB_E_CLASSNOTREG, L"0x80040154", L"Class not registered"},
                      CreationErrorCase{HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"0x80070002",
                                        L"The system cannot find the file specified."},
                      CreationErrorCase{E_ACCESSDENIED, L"0x80070005", L"Access is denied."},
                      CreationErrorCase{HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), L"0x8007007E",
                                        L"The specified module could not be found."}));

TEST(DescribeCreationError, PrefersTheSystemsDescription)
{
    const std::wstring system = common::DescribeHresult(E_OUTOFMEMORY);
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(DescribeCreationError(E_OUTOFMEMORY), system);
}

TEST(DescribeCreationError, GivesClassNotRegisteredWhereTheSystemHasNoText)
{
    const std::wstring system = common::DescribeHresult(REGDB_E_CLASSNOTREG);
    EXPECT_EQ(DescribeCreationError(REGDB_E_CLASSNOTREG), system.empty() ? L"Class not registered" : system);
}

TEST(DescribeCreationError, KnowsNothingOfAnErrorNeitherKnows)
{
    EXPECT_EQ(DescribeCreationError(static_cast<HRESULT>(0x8004ABCD)), L"");
    EXPECT_EQ(SenderCreationFailureText(static_cast<HRESULT>(0x8004ABCD)).find(L"0x8004ABCD: "),
              std::wstring::npos);
}

} // namespace
} // namespace vestrel
