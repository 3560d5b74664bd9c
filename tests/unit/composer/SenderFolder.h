// A fresh folder under the temporary folder that stands in for the program's folder where the sender is
// looked for: with a file of the sender's name in it (bytes of the test's choosing, or a copy of another
// file, such as the built sender) or without. Removed at the end.
#pragma once

#include "StartupFailure.h"
#include "Unique.h"

#include <windows.h>

#include <string>

namespace vestrel::testing
{

class SenderFolder
{
  public:
    explicit SenderFolder(bool withSenderFile)
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        static int s_serial = 0;
        m_path = std::wstring(temp) + L"vestrel-sender-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++s_serial);
        ::CreateDirectoryW(m_path.c_str(), nullptr);
        if (withSenderFile)
            Write("not a library");
    }
    SenderFolder(const SenderFolder&) = delete;
    SenderFolder& operator=(const SenderFolder&) = delete;
    ~SenderFolder()
    {
        ::DeleteFileW(File().c_str());
        ::RemoveDirectoryW(File().c_str());
        ::RemoveDirectoryW(m_path.c_str());
    }

    // Puts a file of the sender's name into the folder, holding these bytes.
    void Write(const std::string& bytes) const
    {
        common::UniqueFile file(::CreateFileW(File().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    // Puts a copy of that file into the folder under the sender's name.
    void Copy(const std::wstring& source) const { ::CopyFileW(source.c_str(), File().c_str(), FALSE); }
    // The first bytes of the built sender, as a copy cut short leaves them.
    static std::string BuiltSenderHead(size_t size)
    {
        common::UniqueFile file(::CreateFileW(KESTROW_LIBRARY, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        std::string bytes(size, '\0');
        DWORD read = 0;
        ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &read, nullptr);
        bytes.resize(read);
        return bytes;
    }
    std::wstring File() const { return m_path + L"\\" + kSenderFile; }
    const std::wstring& path() const { return m_path; }

  private:
    std::wstring m_path;
};

} // namespace vestrel::testing
