// Small GIF files and emoticon folders that the tests write for themselves.
#pragma once

#include "FolderTree.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vestrel::testing
{

// A GIF89a picture with a four-colour palette; colour index 0 is the transparent one. pixel(x, y) gives the
// colour index of each pixel. The image data is written uncompressed (a clear code before every second
// pixel), which every decoder reads.
inline std::vector<uint8_t> MakeGif(int width, int height, const std::function<int(int, int)>& pixel,
                                    const uint32_t (&rgb)[4] = {0xFFFFFF, 0xF0C020, 0x202020, 0xD03030})
{
    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&out](int value) {
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    };
    put16(width);
    put16(height);
    out.push_back(0x80 | 0x10 | 0x01); // global colour table of 4 entries, 2 bits of colour resolution
    out.push_back(0);                  // background colour index
    out.push_back(0);                  // aspect
    for (uint32_t colour : rgb)
    {
        out.push_back(static_cast<uint8_t>((colour >> 16) & 0xFF));
        out.push_back(static_cast<uint8_t>((colour >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>(colour & 0xFF));
    }
    // Graphic control extension: colour 0 is transparent.
    for (uint8_t b : {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00})
        out.push_back(b);
    out.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out.push_back(0);
    out.push_back(2); // minimum code size: codes are 3 bits wide while the table stays below 8 entries

    std::vector<uint8_t> codes;
    uint32_t bits = 0;
    int bitCount = 0;
    auto emit = [&](int code) {
        bits |= static_cast<uint32_t>(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8)
        {
            codes.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const int clear = 4;
    const int end = 5;
    int sinceClear = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (sinceClear % 2 == 0)
                emit(clear);
            emit(pixel(x, y) & 3);
            ++sinceClear;
        }
    emit(end);
    if (bitCount > 0)
        codes.push_back(static_cast<uint8_t>(bits & 0xFF));
    for (size_t at = 0; at < codes.size(); at += 255)
    {
        const size_t length = codes.size() - at < 255 ? codes.size() - at : 255;
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), codes.begin() + at, codes.begin() + at + length);
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// A 19 x 19 round face: transparent corners, a coloured disc of colour 1, two eyes of colour 2.
inline std::vector<uint8_t> MakeFaceGif()
{
    return MakeGif(19, 19, [](int x, int y) {
        const int dx = x - 9;
        const int dy = y - 9;
        if (dx * dx + dy * dy > 81)
            return 0;
        if ((x == 6 || x == 12) && y == 7)
            return 2;
        return 1;
    });
}

inline bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

// A fresh folder under the temporary folder that stands in for the program folder: it holds a picture folder
// (named as given) with files 1.gif to 79.gif, except those the test leaves out or spoils. Removed at the
// end.
class EmoticonFolder
{
  public:
    explicit EmoticonFolder(const std::wstring& pictureFolderName = L"emoticons",
                            bool makePictureFolder = true)
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        static int s_serial = 0;
        m_root = std::wstring(temp) + L"vestrel-emoticons-" + std::to_wstring(::GetCurrentProcessId()) +
                 L"-" + std::to_wstring(++s_serial);
        while (!m_root.empty() && m_root.back() == L'\\')
            m_root.pop_back();
        RemoveTree(m_root);
        ::CreateDirectoryW(m_root.c_str(), nullptr);
        m_pictures = m_root + L"\\" + pictureFolderName;
        if (makePictureFolder)
            ::CreateDirectoryW(m_pictures.c_str(), nullptr);
    }
    EmoticonFolder(const EmoticonFolder&) = delete;
    EmoticonFolder& operator=(const EmoticonFolder&) = delete;
    ~EmoticonFolder() { RemoveTree(m_root); }

    // Writes files first..last with the same picture.
    void WritePictures(int first = 1, int last = 79) const
    {
        const auto face = MakeFaceGif();
        for (int n = first; n <= last; ++n)
            WriteBytes(File(n), face);
    }
    void Remove(int number) const { ::DeleteFileW(File(number).c_str()); }
    void Spoil(int number) const
    {
        const std::string text = "this is not a picture\r\n";
        WriteBytes(File(number), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::wstring File(int number) const { return m_pictures + L"\\" + std::to_wstring(number) + L".gif"; }
    // The folder that plays the program folder.
    const std::wstring& root() const { return m_root; }

  private:
    std::wstring m_root;
    std::wstring m_pictures;
};

} // namespace vestrel::testing
