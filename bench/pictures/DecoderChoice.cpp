// Compares the ways this platform offers to turn the 79 emoticon GIF files into pictures, against reading the
// files alone, so the program's decoder is chosen by measurement. Usage: DecoderChoice
// [folder-with-1..79.gif] (default: the emoticons folder beside this program).
#include "GifDecoder.h"
#include "BenchClock.h"

#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace vestrel;

namespace
{

using bench::NowMs;

std::wstring FileOf(const std::wstring& folder, int n)
{
    return folder + L"\\" + std::to_wstring(n) + L".gif";
}

std::vector<BYTE> ReadAll(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    common::UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return bytes;
    const DWORD size = ::GetFileSize(file.get(), nullptr);
    bytes.resize(size);
    DWORD read = 0;
    ::ReadFile(file.get(), bytes.data(), size, &read, nullptr);
    bytes.resize(read);
    return bytes;
}

// Each way loads file n of the folder and says whether it got a picture.
using Way = std::function<bool(const std::wstring& folder, int n)>;

bool ReadOnly(const std::wstring& folder, int n)
{
    return !ReadAll(FileOf(folder, n)).empty();
}

bool OlePicturePath(const std::wstring& folder, int n)
{
    common::ComPtr<IPicture> picture;
    std::wstring path = FileOf(folder, n);
    return SUCCEEDED(::OleLoadPicturePath(path.data(), nullptr, 0, 0, IID_IPicture, picture.put_void()));
}

bool OlePictureFromMemory(const std::wstring& folder, int n)
{
    const auto bytes = ReadAll(FileOf(folder, n));
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return false;
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(::GlobalLock(memory)));
    ::GlobalUnlock(memory);
    common::ComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, stream.put())))
        return false;
    common::ComPtr<IPicture> picture;
    return SUCCEEDED(::OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                      picture.put_void()));
}

// WIC the textbook way: one factory, the decoder found by content for each file, the generic converter.
bool WicLookedUpPerFile(const std::wstring& folder, int n)
{
    static common::ComPtr<IWICImagingFactory> factory;
    if (!factory && FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, factory.put_void())))
        return false;
    common::ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(FileOf(folder, n).c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.put())))
        return false;
    common::ComPtr<IWICBitmapFrameDecode> frame;
    common::ComPtr<IWICBitmapSource> converted;
    if (FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.put())))
        return false;
    UINT width = 0;
    UINT height = 0;
    converted->GetSize(&width, &height);
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
    return SUCCEEDED(
        converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data()));
}

// The program's own decoder: the GIF codec's class object fetched once, the palette expanded by hand.
bool ProgramDecoder(const std::wstring& folder, int n)
{
    static GifDecoder decoder;
    common::UniqueBitmap picture;
    return SUCCEEDED(decoder.Load(FileOf(folder, n), picture));
}

// Milliseconds for one pass over the 79 files, or a negative value when a file gave no picture.
double Pass(const Way& way, const std::wstring& folder)
{
    const double start = NowMs();
    for (int n = 1; n <= 79; ++n)
        if (!way(folder, n))
            return -1.0;
    return NowMs() - start;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    const std::wstring folder = argc > 1 ? std::wstring(argv[1]) : ProgramFolder() + L"\\emoticons";
    const struct
    {
        const char* name;
        Way way;
    } ways[] = {
        {"read the files only (floor)", ReadOnly},
        {"OleLoadPicturePath", OlePicturePath},
        {"OleLoadPicture on a memory stream", OlePictureFromMemory},
        {"WIC, decoder looked up per file", WicLookedUpPerFile},
        {"WIC, GIF codec once (the program's)", ProgramDecoder},
    };
    constexpr int kRounds = 5;
    double medians[5] = {};
    for (size_t i = 0; i < 5; ++i)
    {
        const double first = Pass(ways[i].way, folder); // includes loading the libraries behind the way
        std::vector<double> rounds;
        for (int r = 0; r < kRounds; ++r)
            rounds.push_back(Pass(ways[i].way, folder));
        std::sort(rounds.begin(), rounds.end());
        medians[i] = rounds[kRounds / 2];
        if (first < 0 || medians[i] < 0)
        {
            std::printf("%-40s failed on %ls\n", ways[i].name, folder.c_str());
            return 1;
        }
        std::printf("%-40s first pass %7.1f ms, then %7.1f ms (%.2f ms a picture), %5.1f x the floor\n",
                    ways[i].name, first, medians[i], medians[i] / 79.0, medians[i] / medians[0]);
    }
    return 0;
}
