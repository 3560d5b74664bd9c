#include "FolderPictures.h"

namespace messenger
{

HBITMAP FolderPictures::Picture(int emoticon)
{
    if (emoticon < 0 || emoticon >= kEmoticonCount)
        return nullptr;
    const auto index = static_cast<size_t>(emoticon);
    if (!m_tried[index])
    {
        m_tried[index] = true;
        if (FAILED(m_decoder.Load(vestrel::EmoticonPath(vestrel::ProgramFolder(), emoticon + 1),
                                  m_pictures[index])))
            m_pictures[index].reset();
    }
    return m_pictures[index].get();
}

} // namespace messenger
