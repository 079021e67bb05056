/*
 * Keeps the records of a job file by layout, each layout in one of two forms: the lines as read,
 * or unpacked records. Reading fills the line form through addRead; the first call of layout or
 * add for that layout parses its lines into records and drops them. At no time does a layout hold
 * both, which is why the readers can go through records and then lines and still give the file's
 * order. The const readers parse a kept line anew at each call and leave the form as it is.
 */
#include "batch/BatchStore.h"

#include "batch/JobLine.h"

#include <utility>

namespace torvelix {

namespace {

// Each kept line of a layout, in order.
template <typename Visit>
void ForEachKeptLine(std::string_view lines, Visit visit)
{
    // Every line must end in a line feed: without one, find gives npos, feed + 1 wraps to 0,
    // nothing is removed and the loop does not end.
    while (!lines.empty()) {
        const std::size_t feed = lines.find('\n');
        visit(lines.substr(0, feed));
        lines.remove_prefix(feed + 1);
    }
}

} // namespace

// All 500 layouts exist from the start and the vector is not resized later, so pointers from
// layoutAt stay good.
BatchStore::BatchStore() : m_layouts(kMaxBatchLayouts) {}

void BatchStore::clear()
{
    header.clear();
    // Swapped with an empty string because clear() would keep the memory of the whole file. The
    // path is not reset here.
    std::string().swap(fileText);
    fileLines.clear();
    refusedLines.clear();
    identity = {};
    for (Layout& layout : m_layouts)
        if (!layout.records.empty() || !layout.kept.empty())
            layout = Layout();
    m_layoutsInList = 0;
}

BatchStore::Layout* BatchStore::layoutAt(int layoutIndex)
{
    // The cast is allowed since this overload runs only on a store that is not const.
    return const_cast<Layout*>(std::as_const(*this).layoutAt(layoutIndex));
}

const BatchStore::Layout* BatchStore::layoutAt(int layoutIndex) const
{
    if (layoutIndex < 0 || layoutIndex >= kMaxBatchLayouts)
        return nullptr;
    return &m_layouts[static_cast<std::size_t>(layoutIndex)];
}

bool BatchStore::add(const BatchRecord& record)
{
    Layout* layout = layoutAt(record.layout - 1);
    if (layout == nullptr || recordCount(record.layout - 1) >= kMaxLayoutRecords)
        return false;
    // Counted before the record goes in, so only a layout's first record raises the number.
    if (recordCount(record.layout - 1) == 0)
        ++m_layoutsInList;
    // Must come before the push: it puts the earlier lines ahead of the new record and keeps the
    // two forms from mixing.
    unpack(*layout);
    layout->records.push_back(record);
    return true;
}

bool BatchStore::addRead(const BatchRecord& record, std::string_view line)
{
    Layout* layout = layoutAt(record.layout - 1);
    if (layout == nullptr || recordCount(record.layout - 1) >= kMaxLayoutRecords)
        return false;
    if (!layout->records.empty())
        return add(record); // the layout is held as records already
    if (layout->kept.empty())
        ++m_layoutsInList;
    // The start is the size before the line is appended. Lines of 40 and 50 characters start at 0
    // and 41, the line feed being counted. The Run Flag is stored beside it so that runFlag needs
    // no parsing.
    layout->kept.push_back({static_cast<std::uint32_t>(layout->lines.size()), record.runFlag});
    layout->lines.append(line.substr(0, JobLineEnd(line, false)));
    layout->lines.push_back('\n');
    return true;
}

void BatchStore::unpack(Layout& layout)
{
    if (layout.kept.empty())
        return;
    layout.records.reserve(layout.kept.size());
    // The views point into layout.lines, so the lines may be freed only after all are parsed.
    ForEachKeptLine(layout.lines, [&](std::string_view line) { layout.records.push_back(RecordOfKeptLine(line)); });
    std::string().swap(layout.lines);
    std::vector<Layout::Kept>().swap(layout.kept);
}

int BatchStore::recordCount(int layoutIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    // One of the two sizes is 0, so the sum is the count in either form.
    return layout == nullptr ? 0 : static_cast<int>(layout->records.size() + layout->kept.size());
}

std::vector<BatchRecord>& BatchStore::layout(int layoutIndex)
{
    Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr) {
        m_outside.clear();
        return m_outside;
    }
    unpack(*layout);
    return layout->records;
}

std::vector<BatchRecord> BatchStore::records(int layoutIndex) const
{
    std::vector<BatchRecord> records;
    records.reserve(static_cast<std::size_t>(recordCount(layoutIndex)));
    forEachRecord(layoutIndex, [&](const BatchRecord& record) { records.push_back(record); });
    return records;
}

void BatchStore::forEachRecord(int layoutIndex, const std::function<void(const BatchRecord&)>& visit) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr)
        return;
    for (const BatchRecord& record : layout->records)
        visit(record);
    // The record handed to visit is a temporary here, so visit must copy what it keeps. It must
    // not call layout or add for this layout either, as that frees the lines being read.
    ForEachKeptLine(layout->lines, [&](std::string_view line) { visit(RecordOfKeptLine(line)); });
}

void BatchStore::shrinkToFit()
{
    for (Layout& layout : m_layouts) {
        layout.lines.shrink_to_fit();
        layout.kept.shrink_to_fit();
    }
}

void BatchStore::refreshCutNames()
{
    for (Layout& layout : m_layouts)
        for (BatchRecord& record : layout.records)
            RefreshCutNames(record);
}

int BatchStore::runFlag(int layoutIndex, int recordIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr || recordIndex < 0)
        return kRunFlagSkip;
    const std::size_t index = static_cast<std::size_t>(recordIndex);
    if (index < layout->records.size())
        return layout->records[index].runFlag;
    return index < layout->kept.size() ? layout->kept[index].runFlag : kRunFlagSkip;
}

BatchRecord BatchStore::record(int layoutIndex, int recordIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr || recordIndex < 0)
        return {};
    const std::size_t index = static_cast<std::size_t>(recordIndex);
    if (index < layout->records.size())
        return layout->records[index];
    if (index >= layout->kept.size())
        return {};
    const std::string_view lines(layout->lines);
    const std::size_t start = layout->kept[index].start;
    // Goes straight to the line by its start: the second line of the 40 and 50 character example
    // starts at 41, its feed is at 91, and 50 characters are parsed.
    return RecordOfKeptLine(lines.substr(start, lines.find('\n', start) - start));
}

} // namespace torvelix
