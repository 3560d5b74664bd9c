/*
 * Tests the way from numbered GIF files on disk to premultiplied bitmaps, singly through
 * GifDecoder and as a set through PictureBatch. The fixture gives each test a COM apartment, a
 * fresh folder and a decoder; the test writes or spoils files, loads them and inspects the bitmaps
 * through GetObject. Batch tests pass the folder's root and collect pictures with Finish, except
 * the last, which drops its batch and compares the process's threads before and after.
 */
#include "GifFixture.h"
#include "GifDecoder.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <array>
#include <set>

using common::UniqueBitmap;
using vestrel::EmoticonPath;
using vestrel::GifDecoder;
using vestrel::testing::EmoticonFolder;
using vestrel::testing::MakeGif;
using vestrel::testing::WriteBytes;

namespace
{

// COM for the decoder, as the program's own thread has it.
class PictureDecoderTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_com.result())); }

    // The pixel at x, y of a decoded picture, as premultiplied 0xAARRGGBB.
    static UINT32 PixelAt(const common::UniqueBitmap& picture, int x, int y)
    {
        DIBSECTION dib{};
        // GetObject returns the size of a DIBSECTION just for a DIB section; an empty handle or a
        // device-dependent bitmap ends here with a value that matches no expected pixel.
        if (::GetObjectW(picture.get(), sizeof(dib), &dib) != sizeof(dib))
            return 0xDEADBEEF;
        // Counts rows from the start of the bits, so it relies on a top-down bitmap with 4 bytes
        // per pixel; x and y are not checked.
        const auto* row =
            static_cast<const BYTE*>(dib.dsBm.bmBits) + static_cast<size_t>(y) * dib.dsBm.bmWidthBytes;
        return reinterpret_cast<const UINT32*>(row)[x];
    }
    static SIZE SizeOf(const common::UniqueBitmap& picture)
    {
        // Stays zero when GetObject fails, so an empty bitmap measures 0 x 0.
        BITMAP info{};
        ::GetObjectW(picture.get(), sizeof(info), &info);
        return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
    }

    // Declared first so that the apartment is opened before the decoder is made and outlives it.
    common::ComApartment m_com{COINIT_APARTMENTTHREADED};
    EmoticonFolder m_folder;
    GifDecoder m_decoder;
};

} // namespace

TEST_F(PictureDecoderTest, DecodesAPictureAtItsOwnSize)
{
    // Unequal sides reveal swapped dimensions. The 920 pixels take 1381 codes of 3 bits, or 518
    // bytes, so the image data also spans three sub-blocks (255, 255 and 8).
    ASSERT_TRUE(WriteBytes(m_folder.File(1), MakeGif(40, 23, [](int x, int) { return x % 4; })));
    common::UniqueBitmap picture;
    ASSERT_EQ(m_decoder.Load(m_folder.File(1), picture), S_OK);
    ASSERT_TRUE(picture);
    const SIZE size = SizeOf(picture);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 23);
}

TEST_F(PictureDecoderTest, KeepsTheTransparentColourClearAndTheOthersOpaque)
{
    m_folder.WritePictures(1, 1);
    common::UniqueBitmap picture;
    ASSERT_EQ(m_decoder.Load(m_folder.File(1), picture), S_OK);
    // Palette entry 0 is white, but premultiplying by alpha 0 leaves zero in the colour bytes too.
    EXPECT_EQ(PixelAt(picture, 0, 0), 0u);          // corner: the transparent colour
    EXPECT_EQ(PixelAt(picture, 9, 9), 0xFFF0C020u); // face
    EXPECT_EQ(PixelAt(picture, 6, 7), 0xFF202020u); // eye
}

TEST_F(PictureDecoderTest, DecodesManyFilesWithOneDecoder)
{
    m_folder.WritePictures();
    for (int n = 1; n <= 79; ++n)
    {
        common::UniqueBitmap picture;
        EXPECT_EQ(m_decoder.Load(m_folder.File(n), picture), S_OK) << n;
        EXPECT_TRUE(picture) << n;
    }
}

TEST_F(PictureDecoderTest, FailsForAMissingFile)
{
    common::UniqueBitmap picture;
    // The folder exists but is still empty, hence "file not found"; a missing folder gives "path
    // not found" in the next test.
    EXPECT_EQ(m_decoder.Load(m_folder.File(7), picture), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(picture);
}

TEST_F(PictureDecoderTest, FailsForAMissingFolder)
{
    common::UniqueBitmap picture;
    EXPECT_EQ(m_decoder.Load(m_folder.root() + L"\\nowhere\\1.gif", picture),
              HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(picture);
}

TEST_F(PictureDecoderTest, FailsForAFileThatIsNotAPicture)
{
    m_folder.Spoil(5);
    common::UniqueBitmap picture;
    EXPECT_TRUE(FAILED(m_decoder.Load(m_folder.File(5), picture)));
    EXPECT_FALSE(picture);
}

TEST_F(PictureDecoderTest, FailsForAnEmptyFile)
{
    ASSERT_TRUE(WriteBytes(m_folder.File(2), {}));
    common::UniqueBitmap picture;
    EXPECT_TRUE(FAILED(m_decoder.Load(m_folder.File(2), picture)));
    EXPECT_FALSE(picture);
}

TEST_F(PictureDecoderTest, FailsForACutOffPicture)
{
    auto bytes = vestrel::testing::MakeFaceGif();
    // Keeps the 13 bytes of signature and screen descriptor and 7 of the 12 palette bytes, so the
    // file starts as a valid GIF and breaks off before any image data.
    bytes.resize(20);
    ASSERT_TRUE(WriteBytes(m_folder.File(3), bytes));
    common::UniqueBitmap picture;
    EXPECT_TRUE(FAILED(m_decoder.Load(m_folder.File(3), picture)));
    EXPECT_FALSE(picture);
}

TEST(EmoticonPath, JoinsTheFolderThePictureFolderAndTheNumberWithoutPadding)
{
    EXPECT_EQ(EmoticonPath(L"C:\\Apps", 1), L"C:\\Apps\\emoticons\\1.gif");
    EXPECT_EQ(EmoticonPath(L"C:\\Apps", 79), L"C:\\Apps\\emoticons\\79.gif");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramWithoutATrailingSeparator)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring expected = path;
    // Cuts at the last backslash and drops it as well: C:\Apps\t.exe becomes C:\Apps.
    expected.resize(expected.find_last_of(L'\\'));
    EXPECT_EQ(vestrel::ProgramFolder(), expected);
    EXPECT_NE(vestrel::ProgramFolder().back(), L'\\');
}

TEST_F(PictureDecoderTest, BatchHandsOverEveryPictureWhenAllDecode)
{
    m_folder.WritePictures();
    vestrel::PictureBatch<79> batch(m_folder.root());
    std::array<common::UniqueBitmap, 79> pictures;
    EXPECT_EQ(batch.Finish(pictures), S_OK);
    for (int k = 0; k < 79; ++k)
        EXPECT_TRUE(pictures[k]) << k;
}

TEST_F(PictureDecoderTest, BatchStopsAtTheFirstFailingFileAndKeepsThoseBefore)
{
    m_folder.WritePictures();
    m_folder.Remove(40);
    m_folder.Spoil(60);
    vestrel::PictureBatch<79> batch(m_folder.root());
    std::array<common::UniqueBitmap, 79> pictures;
    EXPECT_EQ(batch.Finish(pictures), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // Index k holds file k + 1, so the missing file 40 belongs to index 39. Indexes 0 to 38 are
    // filled; the rest stay empty, although files such as 41 are good.
    for (int k = 0; k < 79; ++k)
        EXPECT_EQ(static_cast<bool>(pictures[k]), k < 39) << k;
}

namespace
{

// The threads of this process, by identifier.
std::set<DWORD> ThreadsOfThisProcess()
{
    std::set<DWORD> threads;
    // A thread snapshot covers the whole system whatever process id is passed, so the loop below
    // filters by owner.
    common::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more;
         more = ::Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    return threads;
}

} // namespace

// A batch its owner drops unfinished takes its worker along: when the owner's scope ends, no thread of the
// batch is left running over the folder (nor over the batch's freed memory).
TEST_F(PictureDecoderTest, BatchThatIsNeverFinishedEndsWithItsOwner)
{
    m_folder.WritePictures();
    // A first batch, finished, starts whatever the system starts once for decoding on a worker.
    {
        vestrel::PictureBatch<79> warmUp(m_folder.root());
        std::array<common::UniqueBitmap, 79> pictures;
        ASSERT_EQ(warmUp.Finish(pictures), S_OK);
    }
    // Taken after the warm-up batch is gone, so lasting threads started by the system count as
    // known.
    const std::set<DWORD> before = ThreadsOfThisProcess();
    ASSERT_FALSE(before.empty());
    {
        // Destroyed at the closing brace without Finish; its worker must have ended by then,
        // because the next snapshot follows at once.
        vestrel::PictureBatch<79> batch(m_folder.root());
    }
    // Looks for new threads; one from the first set that has ended meanwhile does no harm.
    for (DWORD thread : ThreadsOfThisProcess())
        EXPECT_TRUE(before.count(thread)) << "thread " << thread << " outlived the batch";
}
