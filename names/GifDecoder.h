// How an emoticon's picture file, a GIF, becomes its picture: the bitmap the image control and the name
// renderer draw.
#pragma once

#include "PictureFiles.h"
#include "Unique.h"

#include <wincodec.h>

#include <array>
#include <string>
#include <thread>

namespace vestrel
{

// Decodes GIF files with the platform's imaging codecs into 32-bit top-down bitmaps with premultiplied alpha,
// so a picture keeps its transparent colour when it is drawn with AlphaBlend. One decoder serves all files:
// the codec's class object is fetched once, since looking the codec up for every file costs far more than
// decoding.
class GifDecoder
{
  public:
    // Reads and decodes the first frame of one GIF file at its own size. Any failure (no such file, a file
    // that is not a GIF, an empty or absurdly large picture) returns a failure HRESULT and leaves picture
    // empty.
    HRESULT Load(const std::wstring& path, common::UniqueBitmap& picture);

  private:
    HRESULT Start();
    HRESULT Decode(const BYTE* data, DWORD size, common::UniqueBitmap& picture);

    common::ComPtr<IWICImagingFactory> m_factory;
    common::ComPtr<IClassFactory> m_gifCodec;
};

// Reads and decodes files 1 to N of a picture folder on a worker thread, in ascending order, stopping at the
// first file that fails, so the decoding overlaps the window's other start-up work. Finish hands over what
// was decoded: the pictures before the failing file, and that file's failure.
template <size_t N> class PictureBatch
{
  public:
    explicit PictureBatch(std::wstring folder) : m_folder(std::move(folder)), m_worker([this] { Run(); }) {}
    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;
    ~PictureBatch()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

    // Waits for the worker; pictures[n - 1] receives file n for every file before the first failure. Returns
    // S_OK when all N decoded, else the failure of the first file that did not.
    HRESULT Finish(std::array<common::UniqueBitmap, N>& pictures)
    {
        if (m_worker.joinable())
            m_worker.join();
        for (size_t i = 0; i < N; ++i)
            pictures[i] = std::move(m_pictures[i]);
        return m_result;
    }

  private:
    void Run()
    {
        try
        {
            common::ComApartment com(COINIT_MULTITHREADED);
            GifDecoder decoder;
            for (size_t n = 1; n <= N; ++n)
            {
                m_result = decoder.Load(EmoticonPath(m_folder, static_cast<int>(n)), m_pictures[n - 1]);
                if (FAILED(m_result))
                    return;
            }
        }
        catch (...)
        {
            m_result = E_UNEXPECTED;
        }
    }

    std::wstring m_folder;
    std::array<common::UniqueBitmap, N> m_pictures;
    HRESULT m_result = E_PENDING;
    std::thread m_worker; // last: it starts once everything it uses exists
};

// The largest file and the largest side the decoder accepts; the pictures are a few hundred bytes and 19
// pixels.
constexpr DWORD kMaxPictureFileSize = 4 * 1024 * 1024;
constexpr UINT kMaxPictureSide = 1024;

} // namespace vestrel
