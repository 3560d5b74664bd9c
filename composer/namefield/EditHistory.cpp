#include "namefield/EditHistory.h"

#include <algorithm>

namespace vestrel
{

EditStep Difference(const std::wstring& before, const std::wstring& after, int notAfter)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    const size_t headLimit = std::min(shorter, static_cast<size_t>(std::max(notAfter, 0)));
    while (head < headLimit && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    EditStep step;
    step.position = static_cast<int>(head);
    step.removed = before.substr(head, before.size() - head - tail);
    step.inserted = after.substr(head, after.size() - head - tail);
    return step;
}

// Typing carries a run on where its last character went in; a deletion carries a run of deletions on where
// the last one took its characters away, from either side (Backspace before it, Delete after it).
bool EditHistory::JoinsOpenRun(const EditStep& step)
{
    if (!m_open || m_done.empty() || !m_undone.empty())
        return false;
    EditStep& run = m_done.back();
    if (run.kind != step.kind)
        return false;
    if (step.kind == EditStep::Kind::Typing)
    {
        if (!step.removed.empty() || step.position != run.position + static_cast<int>(run.inserted.size()))
            return false;
        run.inserted += step.inserted;
    }
    else if (step.kind == EditStep::Kind::Deletion)
    {
        if (!step.inserted.empty() || !run.inserted.empty())
            return false;
        if (step.position + static_cast<int>(step.removed.size()) == run.position)
        {
            run.removed.insert(0, step.removed);
            run.position = step.position;
        }
        else if (step.position == run.position)
            run.removed += step.removed;
        else
            return false;
    }
    else
        return false;
    run.after = step.after;
    return true;
}

void EditHistory::Record(EditStep step)
{
    if (step.removed.empty() && step.inserted.empty())
        return;
    const bool run = step.kind == EditStep::Kind::Typing || step.kind == EditStep::Kind::Deletion;
    if (!JoinsOpenRun(step))
    {
        m_undone.clear();
        m_done.push_back(std::move(step));
        if (m_done.size() > kLimit)
            m_done.pop_front();
    }
    m_open = run;
}

void EditHistory::Clear()
{
    m_done.clear();
    m_undone.clear();
    m_open = false;
}

namespace
{

// Moves the newest step of one list onto the other and returns it there; nullptr when there is none.
template <class From, class To> const EditStep* MoveNewest(From& from, To& to)
{
    if (from.empty())
        return nullptr;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return &to.back();
}

} // namespace

const EditStep* EditHistory::Undo()
{
    m_open = false;
    return MoveNewest(m_done, m_undone);
}

const EditStep* EditHistory::Redo()
{
    m_open = false;
    return MoveNewest(m_undone, m_done);
}

} // namespace vestrel
