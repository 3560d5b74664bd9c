/*
 * Loads an emoticon's picture file on first request and hands out the stored bitmap from then on.
 */
#include "FolderPictures.h"

namespace messenger
{

HBITMAP FolderPictures::Picture(int emoticon)
{
    if (emoticon < 0 || emoticon >= vestrel::kEmoticonCount)
        return nullptr;
    const auto index = static_cast<size_t>(emoticon);
    if (!m_tried[index])
    {
        // Set before decoding, so a failed file is not tried again.
        m_tried[index] = true;
        if (FAILED(m_decoder.Load(
                vestrel::EmoticonPath(vestrel::ProgramFolder(), vestrel::PictureFileNumber(emoticon)),
                m_pictures[index])))
            m_pictures[index].reset();
    }
    return m_pictures[index].get();
}

} // namespace messenger
