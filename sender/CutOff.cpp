#include "CutOff.h"

#include "Talbrook.h"

namespace kestrow
{

HRESULT CheckForCutOff(Desktop& desktop, HWND conversation, ULONGLONG callBegan)
{
    ConversationMark mark = desktop.ReadMark(conversation);
    if (mark.state == ConversationMark::None)
        return S_OK;
    // A report at a time still to come was written by no sender (any program can set a window's properties);
    // kept, it would refuse every caller for as long as the window lives. Like a mark the sender does not
    // write (which ReadMark gives as Posting), it counts as a cut-off found now.
    const ULONGLONG now = desktop.Instant();
    if (mark.state == ConversationMark::Posting || mark.reportedAt > now)
    {
        // The sender that marked the window ended before its last post, and this caller is the first to learn
        // of it. Should the report not be written, the mark still says posting and the next caller fails too:
        // a failure too many, never a text typed after the cut-off.
        mark.state = ConversationMark::CutOffReported;
        mark.reportedAt = now;
        desktop.WriteMark(conversation, mark);
        return TALBROOK_E_SENDER_ENDED_MID_TEXT;
    }
    if (callBegan <= mark.reportedAt)
        return TALBROOK_E_SENDER_ENDED_MID_TEXT;
    desktop.WriteMark(conversation, ConversationMark{});
    return S_OK;
}

HRESULT PostingMark::Begin()
{
    ConversationMark mark;
    mark.state = ConversationMark::Posting;
    const DWORD error = m_desktop.WriteMark(m_conversation, mark);
    if (error != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(error);
    m_marked = true;
    return S_OK;
}

void PostingMark::End()
{
    if (!m_marked)
        return;
    m_marked = false;
    m_desktop.WriteMark(m_conversation, ConversationMark{});
}

} // namespace kestrow
