// Reading the emoticon picture files: where they lie and how a GIF becomes a bitmap the image control shows.
#pragma once

#include "Unique.h"

#include <wincodec.h>

#include <string>

namespace vestrel
{

// The folder that holds the running program file, as the system reports it, without a trailing separator.
std::wstring ProgramFolder();

// The picture file of a number in an emoticon folder's parent: folder + "\emoticons\" + n + ".gif".
std::wstring EmoticonPath(const std::wstring& folder, int fileNumber);

// Decodes GIF files with the platform's imaging codecs into 32-bit top-down bitmaps with premultiplied alpha,
// so a picture keeps its transparent colour when it is drawn with AlphaBlend. One decoder serves all files:
// the codec's class object is fetched once, since looking the codec up for every file costs far more than
// decoding.
class PictureDecoder
{
  public:
    // Reads and decodes the first frame of one GIF file at its own size. Any failure (no such file, a file
    // that is not a GIF, an empty or absurdly large picture) returns a failure HRESULT and leaves picture
    // empty.
    HRESULT Load(const std::wstring& path, UniqueBitmap& picture);

  private:
    HRESULT Start();
    HRESULT Decode(const BYTE* data, DWORD size, UniqueBitmap& picture);

    ComPtr<IWICImagingFactory> m_factory;
    ComPtr<IClassFactory> m_gifCodec;
};

// The largest file and the largest side the decoder accepts; the pictures are a few hundred bytes and 19
// pixels.
constexpr DWORD kMaxPictureFileSize = 4 * 1024 * 1024;
constexpr UINT kMaxPictureSide = 1024;

} // namespace vestrel
