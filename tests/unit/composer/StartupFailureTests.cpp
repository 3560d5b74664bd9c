// What the user reads when the conversation sender cannot be created.
#include "StartupFailure.h"

#include "Errors.h"
#include "SenderFolder.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace vestrel
{
namespace
{

using testing::SenderFolder;

constexpr const wchar_t* kFolder = L"C:\\Tools\\Vestrel";

struct CreationErrorCase
{
    HRESULT hr;
    const wchar_t* number;
    const wchar_t* ownDescription;
};

class SenderCreationFailure : public ::testing::TestWithParam<CreationErrorCase>
{
};

// With the file in its place, each likely error carries its number and a description: the system's where it
// has one, else the program's own.
TEST_P(SenderCreationFailure, GivesTheNumberADescriptionAndTheFix)
{
    const CreationErrorCase& c = GetParam();
    const std::wstring text = SenderCreationFailureText(c.hr, kFolder, SenderFile::Present);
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

// The system reports a missing file as access denied: the box names the real cause, and the number that
// would send the user looking for a permission problem stays out. The fix is the one that brings the file
// back; nothing needs registering.
TEST(SenderCreationFailureText, WithTheFileMissingNamesTheFileAndTheFolderBeforeTheFix)
{
    const std::wstring text = SenderCreationFailureText(E_ACCESSDENIED, kFolder, SenderFile::Missing);
    const size_t cause = text.find(L"Kestrow.dll is not in Vestrel's folder, C:\\Tools\\Vestrel\r\n\r\n");
    ASSERT_NE(cause, std::wstring::npos) << text;
    const size_t fix = text.find(L"To fix this, reinstall Vestrel (or unzip it again).");
    ASSERT_NE(fix, std::wstring::npos) << text;
    EXPECT_LT(cause, fix);
    // The fix ends the box.
    EXPECT_EQ(fix + std::wcslen(L"To fix this, reinstall Vestrel (or unzip it again)."), text.size());
    EXPECT_EQ(text.find(L"regsvr32"), std::wstring::npos);
    EXPECT_EQ(text.find(L"register"), std::wstring::npos);
    EXPECT_EQ(text.find(L"If Kestrow.dll is there"), std::wstring::npos);
    EXPECT_EQ(text.find(L"0x80070005"), std::wstring::npos);
    EXPECT_EQ(text.find(common::DescribeHresult(E_ACCESSDENIED).empty()
                            ? L"Access is denied."
                            : common::DescribeHresult(E_ACCESSDENIED)),
              std::wstring::npos);
}

// A damaged file is named with its folder, and reinstalling comes before the number; registering it again
// would not help. The number ends the box without the system's words for it, which for a file that is no
// library speak of a permission that is not the cause.
TEST(SenderCreationFailureText, WithTheFileDamagedNamesTheFileAndTheFolderThenTheReinstallThenTheNumber)
{
    const std::wstring text = SenderCreationFailureText(E_ACCESSDENIED, kFolder, SenderFile::Damaged);
    const size_t cause =
        text.find(L"Kestrow.dll could not be loaded from Vestrel's folder, C:\\Tools\\Vestrel\r\n");
    ASSERT_NE(cause, std::wstring::npos) << text;
    const size_t damaged = text.find(L"The file may be damaged.");
    const size_t reinstall = text.find(L"To fix this, reinstall Vestrel (or unzip it again).");
    const size_t number = text.find(L"\r\n\r\nError 0x80070005");
    ASSERT_NE(damaged, std::wstring::npos);
    ASSERT_NE(reinstall, std::wstring::npos);
    ASSERT_NE(number, std::wstring::npos);
    EXPECT_LT(cause, damaged);
    EXPECT_LT(damaged, reinstall);
    EXPECT_LT(reinstall, number);
    EXPECT_EQ(number + std::wcslen(L"\r\n\r\nError 0x80070005"), text.size()) << text;
    EXPECT_EQ(text.find(L"denied"), std::wstring::npos);
    const std::wstring system = common::DescribeHresult(E_ACCESSDENIED);
    if (!system.empty())
    {
        EXPECT_EQ(text.find(system), std::wstring::npos);
    }
    EXPECT_EQ(text.find(L"regsvr32"), std::wstring::npos);
    EXPECT_EQ(text.find(L"is not in Vestrel's folder"), std::wstring::npos);
}

// Any other start-up failure, a window that could not be made or something thrown while it was made and
// loaded, says that Vestrel could not start, with the error's number and description.
TEST(StartupFailureText, SaysVestrelCouldNotStartWithTheNumberAndTheSystemsDescription)
{
    EXPECT_EQ(StartupFailureText(E_OUTOFMEMORY),
              L"Vestrel could not start.\r\nError " +
                  common::HresultText(E_OUTOFMEMORY, common::DescribeHresult(E_OUTOFMEMORY)));
    // A failure that left no error of its own is an unspecified one.
    EXPECT_EQ(StartupFailureText(HRESULT_FROM_WIN32(ERROR_SUCCESS)), StartupFailureText(E_FAIL));
    EXPECT_NE(StartupFailureText(E_FAIL).find(L"0x80004005"), std::wstring::npos);
}

TEST(SenderCreationFailureText, WithThePathTooLongSaysSoAndHowLongTheFolderMayBe)
{
    const std::wstring folder = L"C:\\" + std::wstring(247, L'd');
    const std::wstring text = SenderCreationFailureText(REGDB_E_CLASSNOTREG, folder, SenderFile::PathTooLong);
    EXPECT_NE(text.find(L"The path of Vestrel's folder is too long (250 characters)"), std::wstring::npos)
        << text;
    EXPECT_NE(text.find(L"move the folder to a path of at most 242 characters"), std::wstring::npos);
    EXPECT_EQ(text.find(L"0x80040154"), std::wstring::npos);
    EXPECT_EQ(text.find(L"regsvr32"), std::wstring::npos);
}

// The longest file beside the program is the last picture, "\emoticons\79.gif": 17 characters of the 259 a
// path may have.
TEST(LongestProgramFolder, LeavesRoomForTheLongestFileWithinThePathLimit)
{
    EXPECT_EQ(LongestProgramFolder(), static_cast<size_t>(MAX_PATH - 1 - 17));
}

TEST(ExamineSenderFile, TellsAPresentFileFromAMissingOne)
{
    const SenderFolder with(false);
    with.Copy(KESTROW_LIBRARY);
    EXPECT_EQ(ExamineSenderFile(with.path()), SenderFile::Present);
    const SenderFolder without(false);
    EXPECT_EQ(ExamineSenderFile(without.path()), SenderFile::Missing);
    // A folder of the sender's name is not the sender.
    ::CreateDirectoryW(without.File().c_str(), nullptr);
    EXPECT_EQ(ExamineSenderFile(without.path()), SenderFile::Missing);
}

// What a file of the sender's name that is not the sender holds.
struct NotTheSender
{
    const char* what;
    std::string (*bytes)();
};

class ExamineDamagedSender : public ::testing::TestWithParam<NotTheSender>
{
};

// Whatever error the system gives for loading it, a file there that does not load as the sender is damaged.
TEST_P(ExamineDamagedSender, FindsTheFileDamaged)
{
    const SenderFolder folder(false);
    folder.Write(GetParam().bytes());
    EXPECT_EQ(ExamineSenderFile(folder.path()), SenderFile::Damaged) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    FilesThatAreNotTheSender, ExamineDamagedSender,
    ::testing::Values(NotTheSender{"a text file", [] { return std::string("this is not a library\r\n"); }},
                      NotTheSender{"an empty file", [] { return std::string(); }},
                      NotTheSender{"the sender's first kilobyte, as a copy cut short leaves it",
                                   [] { return SenderFolder::BuiltSenderHead(1024); }}));

// A library that loads but hands out no classes is not the sender either.
TEST(ExamineSenderFile, FindsALibraryWithoutClassesDamaged)
{
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const SenderFolder folder(false);
    folder.Copy(std::wstring(system) + L"\\version.dll");
    ASSERT_NE(::GetFileAttributesW(folder.File().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ExamineSenderFile(folder.path()), SenderFile::Damaged);
}

TEST(ExamineSenderFile, FindsTheSendersPathTooLongFromOneCharacterPastTheLimit)
{
    // "\Kestrow.dll" adds 12 characters to the folder; a path may have 259.
    EXPECT_EQ(ExamineSenderFile(L"C:\\" + std::wstring(244, L'd')), SenderFile::Missing);
    EXPECT_EQ(ExamineSenderFile(L"C:\\" + std::wstring(245, L'd')), SenderFile::PathTooLong);
}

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
    EXPECT_EQ(SenderCreationFailureText(static_cast<HRESULT>(0x8004ABCD), kFolder, SenderFile::Present)
                  .find(L"0x8004ABCD: "),
              std::wstring::npos);
}

} // namespace
} // namespace vestrel
