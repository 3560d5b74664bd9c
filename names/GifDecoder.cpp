/*
 * Turns the first frame of a GIF file into a premultiplied 32-bit bitmap. Load has Start fetch the
 * imaging factory and the codec's class object, reads the file into memory and passes the bytes to
 * Decode, which uses both objects without checking them, so Start must have succeeded first.
 * Decode expands palette indices through a table built with Premultiply and leaves other pixel
 * formats to WIC. The first step that fails ends the call with its HRESULT.
 */
#include "GifDecoder.h"

#include "Errors.h"
#include "TopDownBitmap.h"

#include <cstring>
#include <vector>

namespace vestrel
{
namespace
{

// One palette colour (straight alpha) as a premultiplied pixel.
UINT32 Premultiply(WICColor color)
{
    const UINT32 alpha = color >> 24;
    if (alpha == 0xFF)
        return color;
    if (alpha == 0)
        return 0;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. A channel
    // of 255 gives alpha itself, so no channel exceeds alpha, as premultiplied pixels require.
    const auto channel = [alpha](UINT32 value) { return (value * alpha + 127) / 255; };
    return (alpha << 24) | (channel((color >> 16) & 0xFF) << 16) | (channel((color >> 8) & 0xFF) << 8) |
           channel(color & 0xFF);
}

} // namespace

// Needs COM initialised on the calling thread.
HRESULT GifDecoder::Start()
{
    // The class object is fetched last, so once it is set the factory is there too.
    if (m_gifCodec)
        return S_OK;
    RETURN_IF_FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory, m_factory.put_void()));
    return ::CoGetClassObject(CLSID_WICGifDecoder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                              m_gifCodec.put_void());
}

HRESULT GifDecoder::Load(const std::wstring& path, common::UniqueBitmap& picture)
{
    picture.reset();
    RETURN_IF_FAILED(Start());

    // The whole file is read first: decoding from memory spares the codec many small reads through the
    // system.
    common::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return HRESULT_FROM_WIN32(::GetLastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return HRESULT_FROM_WIN32(::GetLastError());
    // Checked before the size is narrowed to size_t and DWORD and before memory is allocated for
    // it.
    if (size.QuadPart <= 0 || size.QuadPart > kMaxPictureFileSize)
        return WINCODEC_ERR_BADIMAGE;
    std::vector<BYTE> data(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr))
        return HRESULT_FROM_WIN32(::GetLastError());
    // ReadFile also succeeds when the file ends early, so the count has to be compared.
    if (read != data.size())
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    return Decode(data.data(), read, picture);
}

HRESULT GifDecoder::Decode(const BYTE* data, DWORD size, common::UniqueBitmap& picture)
{
    common::ComPtr<IWICStream> stream;
    RETURN_IF_FAILED(m_factory->CreateStream(stream.put()));
    // The stream reads the caller's buffer in place rather than copying it; data must outlive the
    // stream, decoder and frame, which all end with this call.
    RETURN_IF_FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), size));
    common::ComPtr<IWICBitmapDecoder> decoder;
    RETURN_IF_FAILED(m_gifCodec->CreateInstance(nullptr, IID_IWICBitmapDecoder, decoder.put_void()));
    RETURN_IF_FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand));
    common::ComPtr<IWICBitmapFrameDecode> frame;
    RETURN_IF_FAILED(decoder->GetFrame(0, frame.put()));

    UINT width = 0;
    UINT height = 0;
    RETURN_IF_FAILED(frame->GetSize(&width, &height));
    // The side limit also keeps the byte counts below within a UINT: 1024 * 1024 * 4 is 4194304.
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return WINCODEC_ERR_BADIMAGE;

    void* bits = nullptr;
    common::UniqueBitmap bitmap =
        common::CreateTopDownBitmap(static_cast<LONG>(width), static_cast<LONG>(height), &bits);
    if (!bitmap)
        return E_OUTOFMEMORY;
    auto* pixels = static_cast<UINT32*>(bits);

    WICPixelFormatGUID format{};
    RETURN_IF_FAILED(frame->GetPixelFormat(&format));
    if (IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed))
    {
        // A GIF frame is palette indices; the palette marks the transparent colour with alpha 0. Expanding it
        // here is much cheaper than the generic converter, which looks the conversion up for every file.
        common::ComPtr<IWICPalette> palette;
        RETURN_IF_FAILED(m_factory->CreatePalette(palette.put()));
        RETURN_IF_FAILED(frame->CopyPalette(palette.get()));
        WICColor colors[256] = {};
        UINT count = 0;
        RETURN_IF_FAILED(palette->GetColors(256, colors, &count));
        // Entries past count stay 0, fully transparent, and with 256 of them any index byte lands
        // inside the table.
        UINT32 premultiplied[256] = {};
        for (UINT i = 0; i < count && i < 256; ++i)
            premultiplied[i] = Premultiply(colors[i]);

        // One byte per pixel with a stride of width leaves no gaps between rows, so index i
        // belongs to pixel i.
        std::vector<BYTE> indices(static_cast<size_t>(width) * height);
        RETURN_IF_FAILED(
            frame->CopyPixels(nullptr, width, static_cast<UINT>(indices.size()), indices.data()));
        for (size_t i = 0; i < indices.size(); ++i)
            pixels[i] = premultiplied[indices[i]];
    }
    else
    {
        common::ComPtr<IWICBitmapSource> converted;
        RETURN_IF_FAILED(
            ::WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.put()));
        RETURN_IF_FAILED(
            converted->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits)));
    }
    ::GdiFlush();
    // Handed over only now, so a failure above leaves picture as empty as Load made it.
    picture = std::move(bitmap);
    return S_OK;
}

} // namespace vestrel
