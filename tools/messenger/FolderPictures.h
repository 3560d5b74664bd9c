// The emoticon pictures the demo messenger shows, read from the "emoticons" folder beside it.
#pragma once

#include "Codes.h"
#include "GifDecoder.h"

#include <array>

namespace messenger
{

// Decodes an emoticon's picture file the first time the emoticon is drawn, with the same decoder the
// composer's grid uses, and keeps it for the life of the object; a file that is missing or unreadable stays
// without a picture.
class FolderPictures
{
  public:
    FolderPictures() = default;
    FolderPictures(const FolderPictures&) = delete;
    FolderPictures& operator=(const FolderPictures&) = delete;

    HBITMAP Picture(int emoticon);

  private:
    vestrel::GifDecoder m_decoder;
    std::array<common::UniqueBitmap, vestrel::kEmoticonCount> m_pictures;
    std::array<bool, vestrel::kEmoticonCount> m_tried{};
};

} // namespace messenger
