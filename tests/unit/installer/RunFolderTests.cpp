#include "FolderTree.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Random bytes from a script: each call hands out the next entry's eight bytes, and counts the calls.
struct ScriptedRandom
{
    std::vector<BYTE> fill;
    int calls = 0;

    static HRESULT Next(void* context, BYTE* bytes, ULONG size)
    {
        auto* self = static_cast<ScriptedRandom*>(context);
        const BYTE value = self->fill[std::min<size_t>(self->calls, self->fill.size() - 1)];
        ++self->calls;
        for (ULONG i = 0; i < size; ++i)
            bytes[i] = value;
        return S_OK;
    }
};

// The name of the run folder that bytes all equal to value give.
std::wstring NameOf(BYTE value)
{
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring name = L"Vestrel-";
    for (int i = 0; i < 8; ++i)
    {
        name += kDigits[value >> 4];
        name += kDigits[value & 0xF];
    }
    return name;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ::WriteFile(file, "x", 1, &written, nullptr);
    ::CloseHandle(file);
}

// A folder of the test's own in the temporary folder, which stands for it; removed with all it holds.
class RunFolder : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_parent = installer::TempFolder() + L"run-folder-tests-" + std::to_wstring(::GetCurrentProcessId());
        ASSERT_TRUE(::CreateDirectoryW(m_parent.c_str(), nullptr));
        m_parent += L"\\";
    }
    void TearDown() override { vestrel::testing::RemoveTree(m_parent.substr(0, m_parent.size() - 1)); }

    std::wstring m_parent;
};

TEST_F(RunFolder, NamesTakenByAFolderOrAFileAreSkippedAndLeftAsTheyAre)
{
    ASSERT_TRUE(::CreateDirectoryW((m_parent + NameOf(0x11)).c_str(), nullptr));
    WriteFile(m_parent + NameOf(0x22), FILE_ATTRIBUTE_READONLY);
    ScriptedRandom random{{0x11, 0x22, 0x33}};
    std::wstring folder;
    ASSERT_EQ(installer::MakeRunFolder(m_parent, folder, &ScriptedRandom::Next, &random), S_OK);
    EXPECT_EQ(folder, m_parent + NameOf(0x33));
    EXPECT_EQ(random.calls, 3);
    EXPECT_EQ(::GetFileAttributesW((m_parent + NameOf(0x11)).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(::GetFileAttributesW((m_parent + NameOf(0x22)).c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Exists(folder));
}

TEST_F(RunFolder, WhenEveryNameTriedIsTakenItFailsAfterItsAttempts)
{
    ASSERT_TRUE(::CreateDirectoryW((m_parent + NameOf(0x44)).c_str(), nullptr));
    ScriptedRandom random{{0x44}};
    std::wstring folder;
    EXPECT_EQ(installer::MakeRunFolder(m_parent, folder, &ScriptedRandom::Next, &random),
              HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(random.calls, installer::kRunFolderAttempts);
    EXPECT_TRUE(folder.empty());
}

TEST_F(RunFolder, TheSystemsRandomSourceGivesADifferentNameEachRun)
{
    std::wstring first;
    std::wstring second;
    ASSERT_EQ(installer::MakeRunFolder(m_parent, first), S_OK);
    ASSERT_EQ(installer::MakeRunFolder(m_parent, second), S_OK);
    EXPECT_NE(first, second);
    EXPECT_TRUE(installer::IsRunFolderName(first.substr(m_parent.size())));
}

TEST(RunFolderName, IsVestrelAndSixteenHexadecimalDigits)
{
    struct Case
    {
        const wchar_t* name;
        bool run;
    };
    for (const Case& c : {Case{L"Vestrel-0123456789abcdef", true}, Case{L"Vestrel-0123456789ABCDEF", true},
                          Case{L"Vestrel-0123456789abcde", false}, Case{L"Vestrel-0123456789abcdef0", false},
                          Case{L"Vestrel-0123456789abcdeg", false}, Case{L"Vestrel-remove-1234.exe", false},
                          Case{L"vestrel-0123456789abcdef", false}, Case{L"Other-0123456789abcdef", false}})
        EXPECT_EQ(installer::IsRunFolderName(c.name), c.run) << c.name;
}

TEST_F(RunFolder, WhatEarlierRunsLeftGoesAndNothingElse)
{
    // Left by earlier runs: a copy of each kind, one read-only, and an empty folder.
    const std::wstring left = m_parent + NameOf(0x01);
    const std::wstring empty = m_parent + NameOf(0x02);
    for (const std::wstring& folder : {left, empty})
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    WriteFile(left + L"\\" + installer::kRunRemover);
    WriteFile(left + L"\\" + installer::kRunFinisher, FILE_ATTRIBUTE_READONLY);
    // Not a run's: a folder of that form holding something else, other names, and this run's own folder.
    const std::wstring foreign = m_parent + NameOf(0x03);
    ASSERT_TRUE(::CreateDirectoryW(foreign.c_str(), nullptr));
    WriteFile(foreign + L"\\notes.txt");
    const std::wstring other = m_parent + L"Vestrel-remove-1234.exe";
    ASSERT_TRUE(::CreateDirectoryW(other.c_str(), nullptr));
    WriteFile(m_parent + NameOf(0x04));
    const std::wstring own = m_parent + NameOf(0x05);
    ASSERT_TRUE(::CreateDirectoryW(own.c_str(), nullptr));
    WriteFile(own + L"\\" + installer::kRunRemover);

    installer::RemoveLeftRunFolders(m_parent, own);

    EXPECT_FALSE(Exists(left));
    EXPECT_FALSE(Exists(empty));
    EXPECT_TRUE(Exists(foreign + L"\\notes.txt"));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(Exists(m_parent + NameOf(0x04)));
    EXPECT_TRUE(Exists(own + L"\\" + installer::kRunRemover));
}

} // namespace
