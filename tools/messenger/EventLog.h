// The demo messenger's log of what reached its panes, one line at a time, for tests to read while it runs.
#pragma once

#include "Unique.h"

#include <string>

namespace messenger
{

// UTF-8 form of a wide text; a lone surrogate becomes U+FFFD.
inline std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

// Writes each line with one unbuffered write, so a reader never sees half a line or waits for a flush.
class EventLog
{
  public:
    EventLog() = default;
    bool Open(const std::wstring& path)
    {
        m_file.reset(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(m_file);
    }
    bool IsOpen() const { return static_cast<bool>(m_file); }
    void Line(std::string line)
    {
        if (!m_file)
            return;
        line += "\n";
        DWORD written = 0;
        ::WriteFile(m_file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

  private:
    common::UniqueFile m_file;
};

} // namespace messenger
